#include "economy/amount.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "economy/amount_wide.h"

namespace {

using Uint128 = Amount::Uint128;

constexpr Uint128 Two96 = Uint128(1) << 96;

constexpr std::array<Uint128, 39> MakePow10() {
  std::array<Uint128, 39> table{};
  table[0] = 1;
  for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
  return table;
}
constexpr std::array<Uint128, 39> Pow10 = MakePow10();

// Pow2_96Over10[k] = floor(2^96 / 10^k): q * 10^k + (anything below 10^k)
// stays below 2^96 exactly when q + 1 <= Pow2_96Over10[k].
constexpr std::array<Uint128, 30> MakePow2_96Over10() {
  std::array<Uint128, 30> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = Two96 / Pow10[i];
  return table;
}
constexpr std::array<Uint128, 30> Pow2_96Over10 = MakePow2_96Over10();

constexpr uint32_t Pow10Small[10] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

// 2^96 / 10 rounded: what a coefficient of 2^96 (after rounding up from
// 2^96 - 1) becomes one digit lower. The exact value was in
// [2^96 - 1/2, 2^96), so one digit lower it lies in [...033.55, ...033.6).
constexpr Uint128 RoundedTwo96Over10 = Two96 / 10 + 1;

// Removes the lowest `count` decimal digits of v, tracking the highest
// removed digit (`last`) and whether anything below it was nonzero (`sticky`)
// so that the final rounding sees the exact discarded part.
void DropDigits(AmountWide& v, int count, uint32_t& last, bool& sticky) {
  while (count > 0) {
    const int chunk = std::min(count, 9);
    const uint32_t removed = v.DivideSmall(Pow10Small[chunk]);
    sticky = sticky || last != 0 || removed % Pow10Small[chunk - 1] != 0;
    last = removed / Pow10Small[chunk - 1];
    count -= chunk;
  }
}

// Fits the exact value v / 10^scale into 96 bits and scale <= 28 by removing
// as few digits as possible, rounding half-even. False when even scale 0
// does not fit (the integer part is too large).
bool Reduce(AmountWide v, int scale, Uint128& coefficient, int& newScale) {
  int drop = std::max(0, scale - Amount::MaxScale);
  const int bits = v.BitLength();
  // v >= 2^(bits-1) needs 10^drop > 2^(bits-97), so drop > (bits - 97) * log10(2);
  // 1233 / 4096 is just below log10(2), which keeps this a lower bound.
  if (bits > 96) drop = std::max(drop, (((bits - 97) * 1233) >> 12) + 1);
  if (drop > scale) return false;
  uint32_t last = 0;
  bool sticky = false;
  DropDigits(v, drop, last, sticky);
  while (!v.FitsIn96()) {
    if (++drop > scale) return false;
    DropDigits(v, 1, last, sticky);
  }
  Uint128 q = v.Low128();
  if (last > 5 || (last == 5 && (sticky || (q & 1) != 0))) {
    if (++q > Amount::MaxCoefficient) {
      if (++drop > scale) return false;
      q = RoundedTwo96Over10;
    }
  }
  coefficient = q;
  newScale = scale - drop;
  return true;
}

std::string Describe(const char* operation, Amount a, const char* symbol, Amount b) {
  return std::string(operation) + ": " + a.ToString() + " " + symbol + " " + b.ToString();
}

enum class ParseStatus { Ok, Format, Overflow };

// Reads the text form. A fraction longer than 28 digits, or one whose digits
// no longer fit in the 96-bit coefficient, is rounded half-even to as many
// digits as fit, exactly as arithmetic rounds; only an integer part that does
// not fit is an overflow.
ParseStatus ParseText(std::string_view text, Uint128& coefficient, int& scale, bool& negative) {
  std::size_t i = 0;
  negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t intEnd = i;
  if (intEnd == intStart) return ParseStatus::Format;
  std::size_t fracStart = i;
  std::size_t fracEnd = i;
  if (i < text.size() && text[i] == '.') {
    fracStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fracEnd = i;
    if (fracEnd == fracStart) return ParseStatus::Format;  // "1." is not the text form
  }
  if (i != text.size()) return ParseStatus::Format;

  Uint128 value = 0;
  for (std::size_t j = intStart; j < intEnd; ++j) {
    value = value * 10 + Uint128(text[j] - '0');
    if (value > Amount::MaxCoefficient) return ParseStatus::Overflow;
  }
  // Fraction digits are kept while they fit; the first one dropped and
  // whether any later one is nonzero decide the rounding.
  std::size_t j = fracStart;
  int kept = 0;
  for (; j < fracEnd && kept < Amount::MaxScale; ++j, ++kept) {
    const Uint128 next = value * 10 + Uint128(text[j] - '0');
    if (next > Amount::MaxCoefficient) break;
    value = next;
  }
  if (j < fracEnd) {
    const int last = text[j] - '0';
    bool sticky = false;
    for (std::size_t k = j + 1; k < fracEnd && !sticky; ++k) sticky = text[k] != '0';
    if (last > 5 || (last == 5 && (sticky || (value & 1) != 0))) {
      if (++value > Amount::MaxCoefficient) {
        // 2^96 - 1 rounded up: one digit fewer, as arithmetic does.
        if (kept == 0) return ParseStatus::Overflow;
        --kept;
        value = RoundedTwo96Over10;
      }
    }
  }
  coefficient = value;
  scale = kept;
  return ParseStatus::Ok;
}

// Writes the decimal digits of v (at least one) ending just before `end`;
// returns the first written position.
char* WriteDigits(Uint128 v, char* end) {
  constexpr uint64_t Pow10_19 = 10000000000000000000ull;
  if (v <= UINT64_MAX) {
    uint64_t x = static_cast<uint64_t>(v);
    do {
      *--end = static_cast<char>('0' + x % 10);
      x /= 10;
    } while (x != 0);
    return end;
  }
  uint64_t lowPart = static_cast<uint64_t>(v % Pow10_19);
  for (int i = 0; i < 19; ++i) {
    *--end = static_cast<char>('0' + lowPart % 10);
    lowPart /= 10;
  }
  return WriteDigits(v / Pow10_19, end);
}

}  // namespace

Amount Amount::FromParts(Uint128 coefficient, int scale, bool negative) {
  if (coefficient > MaxCoefficient || scale < 0 || scale > MaxScale) {
    throw std::invalid_argument("Amount::FromParts: coefficient or scale out of range");
  }
  return Amount(coefficient, scale, negative);
}

Amount Amount::Parse(std::string_view text) {
  Uint128 coefficient = 0;
  int scale = 0;
  bool negative = false;
  switch (ParseText(text, coefficient, scale, negative)) {
    case ParseStatus::Ok:
      return Amount(coefficient, scale, negative);
    case ParseStatus::Overflow:
      throw AmountOverflowError("Amount overflow in parse: \"" + std::string(text) + "\"");
    case ParseStatus::Format:
      break;
  }
  throw AmountFormatError("Amount format error in parse: \"" + std::string(text) + "\"");
}

bool Amount::TryParse(std::string_view text, Amount& out) noexcept {
  Uint128 coefficient = 0;
  int scale = 0;
  bool negative = false;
  if (ParseText(text, coefficient, scale, negative) != ParseStatus::Ok) return false;
  out = Amount(coefficient, scale, negative);
  return true;
}

Amount Amount::Round(Amount value) noexcept {
  if (value.Scale() == 0) return value;
  const Uint128 unit = Pow10[value.Scale()];
  const Uint128 coefficient = value.Coefficient();
  Uint128 whole = coefficient / unit;
  const Uint128 fraction = coefficient % unit;
  const Uint128 half = unit / 2;
  if (fraction > half || (fraction == half && (whole & 1) != 0)) ++whole;
  return Amount(whole, 0, value.SignBit());
}

int32_t Amount::ToInt32() const {
  const Uint128 whole = Coefficient() / Pow10[Scale()];
  const bool negative = SignBit();
  const Uint128 limit = negative ? Uint128(INT32_MAX) + 1 : Uint128(INT32_MAX);
  if (whole > limit) throw AmountOverflowError("Amount overflow in conversion to int32: " + ToString());
  const int64_t magnitude = static_cast<int64_t>(whole);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

float Amount::ToFloat() const noexcept {
  // from_chars rounds correctly from all the digits, which dividing in
  // double and narrowing to float would not (double rounding).
  char text[TextBufferSize];
  const std::size_t length = Format(text);
  float value = 0.0f;
  std::from_chars(text, text + length, value);
  return value;
}

std::string Amount::ToString() const {
  char text[TextBufferSize];
  const std::size_t length = Format(text);
  return std::string(text, length);
}

std::size_t Amount::Format(char* buf) const noexcept {
  // Digits right-aligned in a scratch buffer, with zeros in front when the
  // value is below one, so there are always scale + 1 digits at least.
  char digits[40];
  char* const end = digits + sizeof(digits);
  char* first = WriteDigits(Coefficient(), end);
  const int scale = Scale();
  while (end - first < scale + 1) *--first = '0';
  const std::size_t count = static_cast<std::size_t>(end - first);
  const std::size_t whole = count - scale;

  std::size_t n = 0;
  if (IsNegative()) buf[n++] = '-';
  for (std::size_t i = 0; i < whole; ++i) buf[n++] = first[i];
  if (scale > 0) {
    buf[n++] = '.';
    for (std::size_t i = whole; i < count; ++i) buf[n++] = first[i];
  }
  buf[n] = '\0';
  return n;
}

Amount Amount::AddSlow(Amount a, Amount b, bool subtract) {
  const bool bNegative = b.SignBit() != subtract;
  const int scale = std::max(a.Scale(), b.Scale());
  AmountWide x(a.Coefficient());
  AmountWide y(b.Coefficient());
  x.MultiplyPow10(scale - a.Scale());
  y.MultiplyPow10(scale - b.Scale());
  bool negative = a.SignBit();
  if (a.SignBit() == bNegative) {
    x.Add(y);
  } else {
    const int order = AmountWide::Compare(x, y);
    if (order >= 0) {
      x.Subtract(y);
      negative = order > 0 && a.SignBit();
    } else {
      y.Subtract(x);
      x = y;
      negative = bNegative;
    }
  }
  Uint128 coefficient = 0;
  int newScale = 0;
  if (!Reduce(x, scale, coefficient, newScale)) {
    throw AmountOverflowError(subtract ? Describe("Amount overflow in subtract", a, "-", b)
                                       : Describe("Amount overflow in add", a, "+", b));
  }
  return Amount(coefficient, newScale, negative);
}

Amount Amount::MultiplySlow(Amount a, Amount b) {
  const AmountWide product = AmountWide::Multiply(a.Coefficient(), b.Coefficient());
  Uint128 coefficient = 0;
  int newScale = 0;
  if (!Reduce(product, a.Scale() + b.Scale(), coefficient, newScale)) {
    throw AmountOverflowError(Describe("Amount overflow in multiply", a, "*", b));
  }
  return Amount(coefficient, newScale, a.SignBit() != b.SignBit());
}

// Long division in decimal chunks. First the quotient at the preferred scale
// max(0, a.Scale() - b.Scale()); while a remainder is left and the scale is below
// 28, as many further digits as surely fit are appended at once. An exact
// end stops early (trailing zeros of the last chunk are taken back, so 75 / 2
// is 37.5); otherwise the remainder rounds the last digit half-even.
Amount Amount::Divide(Amount a, Amount b) {
  if (b.IsZero()) throw AmountDivideByZeroError(Describe("Amount division by zero in divide", a, "/", b));
  const bool negative = a.SignBit() != b.SignBit();
  const Uint128 divisor = b.Coefficient();
  int scale = std::max(0, a.Scale() - b.Scale());

  Uint128 q = 0;
  Uint128 r = 0;
  if (a.Scale() >= b.Scale()) {
    if ((a.high | b.high) == 0) {
      q = a.low / b.low;
      r = a.low % b.low;
    } else {
      q = a.Coefficient() / divisor;
      r = a.Coefficient() % divisor;
    }
  } else {
    AmountWide dividend(a.Coefficient());
    dividend.MultiplyPow10(b.Scale() - a.Scale());
    AmountWide quotient;
    AmountWide remainder;
    AmountWide::DivMod(dividend, AmountWide(divisor), quotient, remainder);
    if (!quotient.FitsIn96()) throw AmountOverflowError(Describe("Amount overflow in divide", a, "/", b));
    q = quotient.Low128();
    r = remainder.Low128();
  }

  const bool smallDivisor = divisor <= UINT64_MAX;
  while (r != 0 && scale < MaxScale) {
    int limit = MaxScale - scale;
    // With a divisor below 2^64, r * 10^19 still fits in 128 bits.
    if (smallDivisor) limit = std::min(limit, 19);
    int chunk = limit;
    while (chunk > 0 && q + 1 > Pow2_96Over10[chunk]) --chunk;
    if (chunk == 0) {
      // One more digit may still fit even though a full 0..9 digit would not.
      if (q * 10 > MaxCoefficient) break;
      const Uint128 r10 = r * 10;
      const Uint128 q1 = q * 10 + r10 / divisor;
      const Uint128 r1 = r10 % divisor;
      // (Should it then round up to 2^96, the rounding below steps back.)
      if (q1 <= MaxCoefficient) {
        q = q1;
        r = r1;
        ++scale;
      }
      break;
    }
    Uint128 digits = 0;
    if (smallDivisor) {
      const Uint128 dividend = r * Pow10[chunk];
      if (dividend <= UINT64_MAX) {
        // The common case of game values; plain 64-bit division is much cheaper.
        const uint64_t d64 = static_cast<uint64_t>(divisor);
        digits = static_cast<uint64_t>(dividend) / d64;
        r = static_cast<uint64_t>(dividend) % d64;
      } else {
        digits = dividend / divisor;
        r = dividend - digits * divisor;
      }
    } else {
      AmountWide dividend(r);
      dividend.MultiplyPow10(chunk);
      AmountWide quotient;
      AmountWide remainder;
      AmountWide::DivMod(dividend, AmountWide(divisor), quotient, remainder);
      digits = quotient.Low128();
      r = remainder.Low128();
    }
    q = q * Pow10[chunk] + digits;
    const int chunkStart = scale;
    scale += chunk;
    if (r == 0) {
      while (scale > chunkStart && q % 10 == 0) {
        q /= 10;
        --scale;
      }
    }
  }

  if (r != 0 && (2 * r > divisor || (2 * r == divisor && (q & 1) != 0))) {
    if (++q > MaxCoefficient) {
      if (scale == 0) throw AmountOverflowError(Describe("Amount overflow in divide", a, "/", b));
      q = RoundedTwo96Over10;
      --scale;
    }
  }
  if (q > MaxCoefficient) throw AmountOverflowError(Describe("Amount overflow in divide", a, "/", b));
  return Amount(q, scale, negative);
}

int Amount::CompareSlow(Amount a, Amount b) noexcept {
  // Scales or sign bits differ. Zero of either sign is neither negative nor
  // positive, so the signs that count are those of nonzero values.
  const bool aNegative = a.IsNegative();
  if (aNegative != b.IsNegative()) return aNegative ? -1 : 1;
  const int scale = std::max(a.Scale(), b.Scale());
  AmountWide x(a.Coefficient());
  AmountWide y(b.Coefficient());
  x.MultiplyPow10(scale - a.Scale());
  y.MultiplyPow10(scale - b.Scale());
  const int magnitude = AmountWide::Compare(x, y);
  return aNegative ? -magnitude : magnitude;
}
