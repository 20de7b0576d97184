/*
 * Does schoolbook arithmetic on base 2^32 digits, holding each digit step in a 64-bit intermediate
 * whose upper half supplies the carry or borrow. Multiplication, addition and subtraction walk a
 * fixed number of words, while the divisions and the bit count first skip leading zero words. Long
 * division hands one-word divisors to the short division and runs its own digit loop for longer
 * ones. A carry or borrow out of the top word is dropped without a signal, so operand ranges are
 * the caller's duty.
 */
#include "economy/amount_wide.h"

#include <bit>

namespace {

// Stops at 10^9, the largest power of ten that fits a 32-bit factor.
constexpr uint32_t Pow10Small[10] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

AmountWide AmountWide::Multiply(Uint128 a, Uint128 b) noexcept {
  const AmountWide x(a);
  const AmountWide y(b);
  AmountWide product;
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < 4; ++j) {
      // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
      const uint64_t t = uint64_t(x.words[i]) * y.words[j] + product.words[i + j] + carry;
      product.words[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    // Plain assignment is enough, because earlier rows reached at most word i + 3.
    product.words[i + 4] = static_cast<uint32_t>(carry);
  }
  return product;
}

void AmountWide::MultiplySmall(uint32_t factor) noexcept {
  uint64_t carry = 0;
  for (uint32_t& word : words) {
    const uint64_t t = uint64_t(word) * factor + carry;
    word = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

void AmountWide::MultiplyPow10(int exponent) noexcept {
  // An exponent of 20 becomes 10^9, 10^9 and then 10^2.
  for (; exponent >= 9; exponent -= 9) MultiplySmall(Pow10Small[9]);
  if (exponent > 0) MultiplySmall(Pow10Small[exponent]);
}

uint32_t AmountWide::DivideSmall(uint32_t divisor) noexcept {
  uint64_t remainder = 0;
  // Runs from the top word down; the remainder stays below the divisor, so each partial quotient
  // fits 32 bits.
  for (int i = UsedWords() - 1; i >= 0; --i) {
    const uint64_t t = (remainder << 32) | words[i];
    words[i] = static_cast<uint32_t>(t / divisor);
    remainder = t % divisor;
  }
  return static_cast<uint32_t>(remainder);
}

void AmountWide::Add(const AmountWide& other) noexcept {
  uint64_t carry = 0;
  for (int i = 0; i < WordCount; ++i) {
    const uint64_t t = uint64_t(words[i]) + other.words[i] + carry;
    words[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

void AmountWide::Subtract(const AmountWide& other) noexcept {
  uint64_t borrow = 0;
  for (int i = 0; i < WordCount; ++i) {
    const uint64_t t = uint64_t(words[i]) - other.words[i] - borrow;
    words[i] = static_cast<uint32_t>(t);
    // A negative difference wraps modulo 2^64 and sets bit 32, which becomes the next borrow.
    borrow = (t >> 32) & 1;
  }
}

int AmountWide::Compare(const AmountWide& a, const AmountWide& b) noexcept {
  for (int i = WordCount - 1; i >= 0; --i) {
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i] ? -1 : 1;
  }
  return 0;
}

int AmountWide::UsedWords() const noexcept {
  int n = WordCount;
  while (n > 0 && words[n - 1] == 0) --n;
  return n;
}

int AmountWide::BitLength() const noexcept {
  const int n = UsedWords();
  return n == 0 ? 0 : 32 * (n - 1) + std::bit_width(words[n - 1]);
}

// Long division on 32-bit digits (Knuth, TAOCP vol. 2, 4.3.1, algorithm D):
// normalise so the divisor's top digit has its high bit set, estimate each
// quotient digit from the top two dividend digits, correct it at most twice,
// multiply-subtract, and add back in the rare case the estimate was one high.
void AmountWide::DivMod(const AmountWide& dividend, const AmountWide& divisor, AmountWide& quotient,
                        AmountWide& remainder) noexcept {
  const int n = divisor.UsedWords();
  const int m = dividend.UsedWords();
  // The outputs are cleared before the dividend is read, so neither may be the same object as an
  // input.
  quotient = AmountWide();
  remainder = AmountWide();
  if (m < n) {
    remainder = dividend;
    return;
  }
  if (n == 1) {
    quotient = dividend;
    remainder.words[0] = quotient.DivideSmall(divisor.words[0]);
    return;
  }

  const int shift = std::countl_zero(divisor.words[n - 1]);
  uint32_t v[WordCount];
  uint32_t u[WordCount + 1];
  for (int i = n - 1; i > 0; --i) {
    v[i] = (divisor.words[i] << shift) | (shift ? divisor.words[i - 1] >> (32 - shift) : 0);
  }
  v[0] = divisor.words[0] << shift;
  // The extra top word catches the bits that normalising shifts out; shift 0 is handled apart
  // because a 32-bit shift by 32 is undefined.
  u[m] = shift ? dividend.words[m - 1] >> (32 - shift) : 0;
  for (int i = m - 1; i > 0; --i) {
    u[i] = (dividend.words[i] << shift) | (shift ? dividend.words[i - 1] >> (32 - shift) : 0);
  }
  u[0] = dividend.words[0] << shift;

  constexpr uint64_t Base = uint64_t(1) << 32;
  for (int j = m - n; j >= 0; --j) {
    const uint64_t top = (uint64_t(u[j + n]) << 32) | u[j + n - 1];
    uint64_t qhat = top / v[n - 1];
    uint64_t rhat = top % v[n - 1];
    // Here n is at least 2, so v[n - 2] exists. Testing qhat against Base first keeps the product
    // within 64 bits, and the break below keeps rhat << 32 from overflowing.
    while (qhat >= Base || qhat * v[n - 2] > ((rhat << 32) | u[j + n - 2])) {
      --qhat;
      rhat += v[n - 1];
      if (rhat >= Base) break;
    }

    int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t p = qhat * v[i];
      const int64_t t = int64_t(u[i + j]) - borrow - int64_t(p & 0xFFFFFFFFu);
      u[i + j] = static_cast<uint32_t>(t);
      // A negative t makes t >> 32 negative, so subtracting it raises the borrow.
      borrow = int64_t(p >> 32) - (t >> 32);
    }
    const int64_t t = int64_t(u[j + n]) - borrow;
    u[j + n] = static_cast<uint32_t>(t);

    if (t < 0) {
      // The estimate was one too high: add the divisor back once.
      --qhat;
      uint64_t carry = 0;
      for (int i = 0; i < n; ++i) {
        const uint64_t s = uint64_t(u[i + j]) + v[i] + carry;
        u[i + j] = static_cast<uint32_t>(s);
        carry = s >> 32;
      }
      // The carry cancels the earlier underflow, and the cast discards what leaves the word.
      u[j + n] = static_cast<uint32_t>(u[j + n] + carry);
    }
    quotient.words[j] = static_cast<uint32_t>(qhat);
  }

  // What is left in the low n words of u is the remainder still scaled by 2^shift, so it is
  // shifted back.
  for (int i = 0; i < n; ++i) {
    remainder.words[i] = (u[i] >> shift) | (shift ? u[i + 1] << (32 - shift) : 0);
  }
}
