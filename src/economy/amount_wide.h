#pragma once
// AmountWide: the fixed-width unsigned integer behind Amount's general paths.
//
// Aligning two 96-bit coefficients to a common scale, a full 96 x 96-bit
// product and the partial dividends of a long division all need up to about
// 192 bits. Eight 32-bit words (256 bits) on the stack cover them with room
// to spare, so no path of Amount allocates. Words are least significant
// first. Internal to Amount; nothing else should need it.

#include <cstdint>

#include "economy/amount.h"

/// Unsigned 256-bit integer value; callers keep results below 2^256.
class AmountWide {
 public:
  using Uint128 = Amount::Uint128;
  static constexpr int WordCount = 8;

  /// Zero.
  constexpr AmountWide() noexcept = default;
  /// The given value.
  explicit constexpr AmountWide(Uint128 value) noexcept {
    for (int i = 0; i < 4; ++i) words[i] = static_cast<uint32_t>(value >> (32 * i));
  }

  /// Full product of two values below 2^128.
  static AmountWide Multiply(Uint128 a, Uint128 b) noexcept;
  /// *this = *this * factor.
  void MultiplySmall(uint32_t factor) noexcept;
  /// *this = *this * 10^exponent, exponent >= 0.
  void MultiplyPow10(int exponent) noexcept;
  /// *this = *this / divisor (divisor > 0); returns the remainder.
  uint32_t DivideSmall(uint32_t divisor) noexcept;
  /// *this = *this + other.
  void Add(const AmountWide& other) noexcept;
  /// *this = *this - other; requires *this >= other.
  void Subtract(const AmountWide& other) noexcept;
  /// -1, 0 or 1.
  static int Compare(const AmountWide& a, const AmountWide& b) noexcept;
  /// quotient = dividend / divisor, remainder = dividend % divisor; divisor > 0.
  static void DivMod(const AmountWide& dividend, const AmountWide& divisor, AmountWide& quotient,
                     AmountWide& remainder) noexcept;

  /// Number of significant bits (0 for zero).
  int BitLength() const noexcept;
  /// True when the value is below 2^96.
  bool FitsIn96() const noexcept { return (words[3] | words[4] | words[5] | words[6] | words[7]) == 0; }
  /// True when the value is below 2^128.
  bool FitsIn128() const noexcept { return (words[4] | words[5] | words[6] | words[7]) == 0; }
  /// True for zero.
  bool IsZero() const noexcept { return FitsIn128() && (words[0] | words[1] | words[2] | words[3]) == 0; }
  /// The low 128 bits.
  constexpr Uint128 Low128() const noexcept {
    return (Uint128(words[3]) << 96) | (Uint128(words[2]) << 64) | (Uint128(words[1]) << 32) | words[0];
  }

  uint32_t words[WordCount] = {};

 private:
  int UsedWords() const noexcept;
};
