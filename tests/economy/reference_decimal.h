/*
 * Works out what Amount should return for sums, products, quotients, rounding, comparison and
 * text. Coefficients become Big integers, are brought to a common power of ten and combined
 * exactly. The decimal digits of the result then go through RoundDrop, which rounds them, and
 * Fits, which decides whether the coefficient is small enough. Fit joins the two for sums and
 * products, while Divide runs its own search because it also carries a remainder. No state is kept
 * between calls.
 */
#pragma once
// A slow, obviously-correct model of Amount arithmetic for the randomised
// tests. Magnitudes are arbitrary-precision integers (std::vector<uint32_t>,
// binary long division); every rounding decision is taken on the decimal
// digit string of the exact result, so it shares no code or method with
// Amount's chunked 256-bit paths.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/amount.h"

namespace reference {

using Uint128 = Amount::Uint128;

/// Unsigned integer of any size, least significant word first, no leading zero words.
struct Big {
  // Zero is the empty vector. Cmp and Bits rely on the top word being nonzero, so operations that
  // can leave high zero words end in Trim.
  std::vector<uint32_t> w;

  static Big From(Uint128 v) {
    Big b;
    while (v != 0) {
      b.w.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
    return b;
  }
  bool IsZero() const { return w.empty(); }
  void Trim() {
    while (!w.empty() && w.back() == 0) w.pop_back();
  }
  // The product plus carry stays below 2^64, so 64 bits are enough. Trim matters for m == 0, which
  // turns the words to zero.
  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& x : w) {
      const uint64_t t = uint64_t(x) * m + carry;
      x = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w.push_back(static_cast<uint32_t>(carry));
    Trim();
  }
  void MulPow10(int e) {
    for (int i = 0; i < e; ++i) MulSmall(10);
  }
  // Divides in place from the top word down and returns the remainder; d must not be 0. Since r <
  // d before each step, the partial quotient fits in 32 bits.
  uint32_t DivSmall(uint32_t d) {
    uint64_t r = 0;
    for (std::size_t i = w.size(); i-- > 0;) {
      const uint64_t t = (r << 32) | w[i];
      w[i] = static_cast<uint32_t>(t / d);
      r = t % d;
    }
    Trim();
    return static_cast<uint32_t>(r);
  }
  bool Bit(std::size_t i) const { return i / 32 < w.size() && ((w[i / 32] >> (i % 32)) & 1) != 0; }
  // Zero is answered separately because __builtin_clz is undefined for 0. For w = {0, 1} the
  // result is 32 + (32 - 31) = 33.
  std::size_t Bits() const { return w.empty() ? 0 : 32 * (w.size() - 1) + (32 - __builtin_clz(w.back())); }
  // Doubles the value and puts `low` into bit 0. Zero stays an empty vector when `low` is false
  // and becomes {1} when it is true.
  void ShiftLeft1(bool low) {
    uint32_t carry = low ? 1 : 0;
    for (uint32_t& x : w) {
      const uint32_t next = x >> 31;
      x = (x << 1) | carry;
      carry = next;
    }
    if (carry) w.push_back(carry);
  }
  // Peels digits off a copy, lowest first, then reverses them. The do-while makes zero come out as
  // "0" instead of an empty string, which RoundDrop needs for its digits.back().
  std::string Digits() const {
    Big t = *this;
    std::string s;
    do {
      s.push_back(static_cast<char>('0' + t.DivSmall(10)));
    } while (!t.IsZero());
    std::reverse(s.begin(), s.end());
    return s;
  }
};

inline int Cmp(const Big& a, const Big& b) {
  if (a.w.size() != b.w.size()) return a.w.size() < b.w.size() ? -1 : 1;
  for (std::size_t i = a.w.size(); i-- > 0;) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

inline Big Add(const Big& a, const Big& b) {
  Big r;
  uint64_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.w.size(), b.w.size()); ++i) {
    const uint64_t t = uint64_t(i < a.w.size() ? a.w[i] : 0) + (i < b.w.size() ? b.w[i] : 0) + carry;
    r.w.push_back(static_cast<uint32_t>(t));
    carry = t >> 32;
  }
  if (carry) r.w.push_back(static_cast<uint32_t>(carry));
  r.Trim();
  return r;
}

/// a - b for a >= b.
inline Big Sub(const Big& a, const Big& b) {
  Big r;
  int64_t borrow = 0;
  for (std::size_t i = 0; i < a.w.size(); ++i) {
    // A negative difference borrows 2^32 from the next word: 0 - 1 becomes 4294967295 with borrow
    // 1. Words of b beyond a's length are not read, hence the precondition.
    int64_t t = int64_t(a.w[i]) - (i < b.w.size() ? b.w[i] : 0) - borrow;
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += int64_t(1) << 32;
    r.w.push_back(static_cast<uint32_t>(t));
  }
  r.Trim();
  return r;
}

inline Big Mul(const Big& a, const Big& b) {
  Big r;
  r.w.assign(a.w.size() + b.w.size() + 1, 0);
  for (std::size_t i = 0; i < a.w.size(); ++i) {
    uint64_t carry = 0;
    for (std::size_t j = 0; j < b.w.size(); ++j) {
      // The largest possible sum here is exactly 2^64 - 1, so it cannot overflow.
      const uint64_t t = uint64_t(a.w[i]) * b.w[j] + r.w[i + j] + carry;
      r.w[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    // Earlier rows have not reached this word yet, so it is still 0 and adding the carry cannot
    // wrap.
    r.w[i + b.w.size()] += static_cast<uint32_t>(carry);
  }
  r.Trim();
  return r;
}

/// Bit-by-bit long division; d > 0.
inline void DivMod(const Big& n, const Big& d, Big& q, Big& r) {
  // The outputs are cleared first, so q and r must not be the same objects as n or d.
  q = Big();
  r = Big();
  std::vector<bool> bits;
  for (std::size_t i = n.Bits(); i-- > 0;) {
    r.ShiftLeft1(n.Bit(i));
    const bool one = Cmp(r, d) >= 0;
    // r was below d before the shift, so one subtraction brings it below d again. For 7 / 2 the
    // bits are 0, 1, 1, giving q = 3 and r = 1.
    if (one) r = Sub(r, d);
    bits.push_back(one);
  }
  for (bool bit : bits) q.ShiftLeft1(bit);
  q.Trim();
}

/// What lies below the last kept digit of an exact quotient.
enum class Beyond { Zero, BelowHalf, Half, AboveHalf };

/// Drops `drop` trailing digits of the decimal string, rounding half-even.
inline std::string RoundDrop(std::string digits, int drop, Beyond beyond) {
  bool up = false;
  // With nothing to drop, the remainder of the division alone decides the rounding.
  if (drop == 0) {
    const bool odd = (digits.back() - '0') % 2 == 1;
    up = beyond == Beyond::AboveHalf || (beyond == Beyond::Half && odd);
  } else {
    // Pads so that one digit is left to keep: "7" with drop 2 becomes "007", keeps "0" and removes
    // "07".
    if (digits.size() < std::size_t(drop) + 1) digits.insert(0, drop + 1 - digits.size(), '0');
    const std::string removed = digits.substr(digits.size() - drop);
    digits.resize(digits.size() - drop);
    const bool rest = removed.find_first_not_of('0', 1) != std::string::npos || beyond != Beyond::Zero;
    const bool odd = (digits.back() - '0') % 2 == 1;
    // A removed 5 with nothing after it goes to the even neighbour: "25" with drop 1 gives "2" and
    // "35" gives "4". If `beyond` is not Zero, "25" gives "3".
    up = removed[0] > '5' || (removed[0] == '5' && (rest || odd));
  }
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      // The carry ran through nothing but nines: "99" became "00" and now "100".
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Leading zeros must go because Fits compares lengths first. For a string of zeros the search
  // finds nothing and the minimum keeps the last one.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  return digits.substr(first);
}

inline bool Fits(const std::string& digits) {
  static const std::string Max = "79228162514264337593543950335";
  // Between strings of equal length, text order is numeric order.
  return digits.size() < Max.size() || (digits.size() == Max.size() && digits <= Max);
}

/// An expected result: coefficient digits, scale, sign; or an overflow.
struct Result {
  bool overflow = false;
  std::string digits;
  int scale = 0;
  bool negative = false;
};

inline Result Overflow() { return Result{true, "", 0, false}; }

/// The exact value (digits at `scale`) fitted by dropping as few digits as
/// possible, at least minDrop.
inline Result Fit(const std::string& digits, int scale, bool negative, int minDrop) {
  // Each try rounds the exact digits again, which avoids rounding twice: 349 with drop 2 gives 3,
  // while going through 35 would give 4. Digits left of the decimal point cannot be dropped, so
  // the loop ends at `scale`.
  for (int drop = minDrop; drop <= scale; ++drop) {
    const std::string rounded = RoundDrop(digits, drop, Beyond::Zero);
    if (Fits(rounded)) return Result{false, rounded, scale - drop, negative};
  }
  return Overflow();
}

inline Big Magnitude(Amount a) { return Big::From(a.Coefficient()); }

inline Result AddSub(Amount a, Amount b, bool subtract) {
  // Subtraction is addition with b's sign flipped; a zero b counts as positive.
  const bool bNegative = b.IsNegative() != subtract && !b.IsZero();
  const int scale = std::max(a.Scale(), b.Scale());
  Big x = Magnitude(a);
  Big y = Magnitude(b);
  x.MulPow10(scale - a.Scale());
  y.MulPow10(scale - b.Scale());
  Big sum;
  bool negative = false;
  if (a.IsNegative() == bNegative) {
    sum = Add(x, y);
    negative = bNegative;
  } else if (Cmp(x, y) >= 0) {
    sum = Sub(x, y);
    negative = a.IsNegative();
  } else {
    sum = Sub(y, x);
    negative = bNegative;
  }
  return Fit(sum.Digits(), scale, negative, 0);
}

inline Result Multiply(Amount a, Amount b) {
  // Scales add up, so 20 + 15 = 35 forces at least 7 digits to be dropped to come down to scale
  // 28.
  const int scale = a.Scale() + b.Scale();
  return Fit(Mul(Magnitude(a), Magnitude(b)).Digits(), scale, a.IsNegative() != b.IsNegative(),
             std::max(0, scale - Amount::MaxScale));
}

/// Nullopt for division by zero.
inline std::optional<Result> Divide(Amount a, Amount b) {
  if (b.IsZero()) return std::nullopt;
  const bool negative = a.IsNegative() != b.IsNegative();
  const int preferred = std::max(0, a.Scale() - b.Scale());
  // The quotient at scale 28 and what is left below it.
  Big n = Magnitude(a);
  // Scales a up so that the integer quotient has 28 decimals. For 1 / 8, n is 10^28 and q is 125
  // followed by 25 zeros.
  n.MulPow10(Amount::MaxScale - a.Scale() + b.Scale());
  Big q, r;
  DivMod(n, Magnitude(b), q, r);
  Beyond beyond = Beyond::Zero;
  if (!r.IsZero()) {
    Big twice = r;
    twice.ShiftLeft1(false);
    const int c = Cmp(twice, Magnitude(b));
    beyond = c < 0 ? Beyond::BelowHalf : (c == 0 ? Beyond::Half : Beyond::AboveHalf);
  }
  const std::string digits = q.Digits();
  if (beyond == Beyond::Zero) {
    int scale = Amount::MaxScale;
    std::string exact = digits;
    // An exact quotient sheds trailing zeros down to the preferred scale, so 1 / 8 ends as 125 at
    // scale 3.
    while (scale > preferred && exact.size() > 1 && exact.back() == '0') {
      exact.pop_back();
      --scale;
    }
    // The loop above stops at a single digit, which would leave a zero quotient at scale 28.
    if (exact == "0") scale = preferred;
    if (Fits(exact)) return Result{false, exact, scale, negative};
  }
  for (int scale = Amount::MaxScale; scale >= preferred; --scale) {
    // Passing `beyond` lets the division's remainder break ties: 2 / 3 has AboveHalf left over, so
    // its 28th decimal rounds up to 7.
    const std::string rounded = RoundDrop(digits, Amount::MaxScale - scale, beyond);
    if (Fits(rounded)) return Result{false, rounded, scale, negative};
  }
  return Overflow();
}

inline Result RoundToWhole(Amount a) {
  // The sign is kept even when the digits round to zero; 2.5 gives 2 and 3.5 gives 4.
  return Result{false, RoundDrop(Magnitude(a).Digits(), a.Scale(), Beyond::Zero), 0, a.IsNegative()};
}

inline int Compare(Amount a, Amount b) {
  const bool an = a.IsNegative();
  const bool bn = b.IsNegative();
  if (an != bn) return an ? -1 : 1;
  const int scale = std::max(a.Scale(), b.Scale());
  Big x = Magnitude(a);
  Big y = Magnitude(b);
  x.MulPow10(scale - a.Scale());
  y.MulPow10(scale - b.Scale());
  const int c = Cmp(x, y);
  // Among negatives the larger magnitude is the smaller value, so the result is turned round.
  return an ? -c : c;
}

/// The text form built from the digit string.
inline std::string Text(Amount a) {
  std::string digits = Magnitude(a).Digits();
  // Makes sure a digit stands before the point: coefficient 5 at scale 2 goes from "5" to "005" to
  // "0.05". Trailing zeros stay, so 150 at scale 2 reads "1.50".
  if (digits.size() < std::size_t(a.Scale()) + 1) digits.insert(0, a.Scale() + 1 - digits.size(), '0');
  if (a.Scale() > 0) digits.insert(digits.size() - a.Scale(), ".");
  return (a.IsNegative() ? "-" : "") + digits;
}

}  // namespace reference
