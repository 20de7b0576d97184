#pragma once
// Amount: the exact decimal number of the economy (money, prices, rewards,
// block hit points, ball and tap damage).
//
// Value = (-1)^sign * coefficient / 10^scale, with a 96-bit unsigned
// coefficient and a scale of 0..28. 1, 1.0 and 1.00 are different
// representations of the same number: comparisons are numeric, the text form
// shows the scale. Negative zero compares equal to zero and prints as "0".
//
// Arithmetic is exact whenever the exact result fits; otherwise the scale is
// reduced and the result rounded to nearest, ties to even. A result whose
// integer part does not fit in 96 bits throws AmountOverflowError. Nothing
// here allocates except ToString() and the messages of the errors; the hot
// cases (same scale, coefficients below 2^64) are inline and fall back to the
// out-of-line general paths in amount.cpp.
//
// The error types live here with the type that throws them, so a caller
// needs one include to use and to catch.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

/// Base of every error thrown by an Amount operation; the message names the
/// operation and its operands or text.
class AmountError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Thrown when a result's integer part does not fit in 96 bits, or a
/// conversion's result does not fit in its target type.
class AmountOverflowError : public AmountError {
 public:
  using AmountError::AmountError;
};

/// Thrown by division by a zero Amount.
class AmountDivideByZeroError : public AmountError {
 public:
  using AmountError::AmountError;
};

/// Thrown when a text is not the Amount text form.
class AmountFormatError : public AmountError {
 public:
  using AmountError::AmountError;
};

/// Exact decimal value type; copied by value, 16 bytes, any thread.
class Amount {
 public:
  __extension__ typedef unsigned __int128 Uint128;

  /// Highest scale (digits after the point).
  static constexpr int MaxScale = 28;
  /// Bytes that Format() may write, terminating zero included
  /// ("-0.0000000000000000000000000001" and "-7.9228162514264337593543950335" are the longest).
  static constexpr std::size_t TextBufferSize = 32;
  /// Largest coefficient, 2^96 - 1 = 79228162514264337593543950335.
  static constexpr Uint128 MaxCoefficient = (Uint128(1) << 96) - 1;

  /// Zero: coefficient 0, scale 0, sign clear.
  constexpr Amount() noexcept = default;
  /// Exact, scale 0. Implicit, as integers mix freely into Amount arithmetic.
  constexpr Amount(int32_t value) noexcept : Amount(static_cast<int64_t>(value)) {}
  /// Exact, scale 0.
  constexpr Amount(int64_t value) noexcept
      : low(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value)),
        flags(value < 0 ? SignFlag : 0) {}

  /// Builds coefficient + scale + sign directly; throws std::invalid_argument
  /// when coefficient > MaxCoefficient or scale is outside 0..28.
  static Amount FromParts(Uint128 coefficient, int scale, bool negative);
  /// The largest value, 79228162514264337593543950335.
  static constexpr Amount MaxValue() noexcept { return Amount(MaxCoefficient, 0, false); }
  /// The smallest value, -79228162514264337593543950335.
  static constexpr Amount MinValue() noexcept { return Amount(MaxCoefficient, 0, true); }

  /// Reads the text form: optional "-", digits, optional "." and at least
  /// one fraction digit, nothing else (no "+", no spaces, no exponent). The
  /// scale is the number of fraction digits; a fraction longer than 28
  /// digits, or one whose digits do not fit the coefficient, is rounded
  /// half-even to as many digits as fit, as arithmetic rounds. Throws
  /// AmountFormatError on any other text and AmountOverflowError when the
  /// integer part does not fit in 96 bits.
  static Amount Parse(std::string_view text);
  /// As Parse, but reports failure by returning false (out untouched).
  static bool TryParse(std::string_view text, Amount& out) noexcept;

  /// Nearest whole number, ties to the even neighbour (2.5 -> 2, -2.5 -> -2);
  /// the result has scale 0.
  static Amount Round(Amount value) noexcept;

  /// Drops the fraction (toward zero); throws AmountOverflowError outside the
  /// 32-bit range.
  int32_t ToInt32() const;
  /// Nearest float.
  float ToFloat() const noexcept;
  /// Same as ToInt32().
  explicit operator int32_t() const { return ToInt32(); }
  /// Same as ToFloat().
  explicit operator float() const noexcept { return ToFloat(); }

  /// The text form: "-" when negative, all digits of the coefficient, a "."
  /// before the last `scale` digits (trailing zeros kept, "0.05", "1.50").
  std::string ToString() const;
  /// Writes the text form and a terminating zero into buf, which must hold
  /// TextBufferSize chars; returns the length. Never allocates.
  std::size_t Format(char* buf) const noexcept;

  /// Digits after the point, 0..28.
  constexpr int Scale() const noexcept { return static_cast<int>(flags & ScaleMask); }
  /// The 96-bit coefficient.
  constexpr Uint128 Coefficient() const noexcept { return (Uint128(high) << 64) | low; }
  /// True when the value is below zero (negative zero is not).
  constexpr bool IsNegative() const noexcept { return SignBit() && !IsZero(); }
  /// True for every representation of zero, signed or not.
  constexpr bool IsZero() const noexcept { return (low | high) == 0; }

  /// Flips the sign (zero becomes negative zero, which still equals zero).
  friend constexpr Amount operator-(Amount a) noexcept {
    a.flags ^= SignFlag;
    return a;
  }
  /// Identity.
  friend constexpr Amount operator+(Amount a) noexcept { return a; }

  /// Sum at the larger scale; see the header comment for rounding and overflow.
  friend Amount operator+(Amount a, Amount b) { return AddSigned(a, b, false); }
  /// Difference at the larger scale.
  friend Amount operator-(Amount a, Amount b) { return AddSigned(a, b, true); }
  /// Product with scale = sum of the scales, reduced when it does not fit.
  friend Amount operator*(Amount a, Amount b) {
    if ((a.high | b.high) == 0) {
      const Uint128 product = Uint128(a.low) * b.low;
      const uint32_t productScale = (a.flags & ScaleMask) + (b.flags & ScaleMask);
      if ((product >> 96) == 0 && productScale <= MaxScale) {
        return Amount(product, productScale | ((a.flags ^ b.flags) & SignFlag));
      }
    }
    return MultiplySlow(a, b);
  }
  /// Quotient: exact when it ends within 28 digits after the point (at the
  /// smallest such scale, at least dividend scale - divisor scale), else
  /// rounded half-even to as many digits as fit. Throws
  /// AmountDivideByZeroError for a zero divisor.
  friend Amount operator/(Amount a, Amount b) { return Divide(a, b); }

  /// *this = *this + b.
  Amount& operator+=(Amount b) { return *this = *this + b; }
  /// *this = *this - b.
  Amount& operator-=(Amount b) { return *this = *this - b; }
  /// *this = *this * b.
  Amount& operator*=(Amount b) { return *this = *this * b; }
  /// *this = *this / b.
  Amount& operator/=(Amount b) { return *this = *this / b; }

  /// Numeric comparison: -1, 0 or 1.
  static int Compare(Amount a, Amount b) noexcept {
    if (a.flags != b.flags) return CompareSlow(a, b);
    // Same scale and sign bit: the magnitudes decide (zeros compare equal).
    const Uint128 x = a.Coefficient();
    const Uint128 y = b.Coefficient();
    const int magnitude = (x > y) - (x < y);
    return a.SignBit() ? -magnitude : magnitude;
  }
  /// Numeric equality (1 == 1.0, -0 == 0).
  friend bool operator==(Amount a, Amount b) noexcept {
    return a.flags == b.flags ? a.Coefficient() == b.Coefficient() : CompareSlow(a, b) == 0;
  }
  /// Numeric ordering; weak because equal values may differ in scale.
  friend std::weak_ordering operator<=>(Amount a, Amount b) noexcept {
    const int c = Compare(a, b);
    return c < 0 ? std::weak_ordering::less
                 : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
  }
  // The four relations directly, which keeps the same-scale case to one
  // 128-bit comparison instead of going through a three-way result.
  /// Numeric less-than.
  friend bool operator<(Amount a, Amount b) noexcept { return Less(a, b); }
  /// Numeric greater-than.
  friend bool operator>(Amount a, Amount b) noexcept { return Less(b, a); }
  /// Numeric less-or-equal.
  friend bool operator<=(Amount a, Amount b) noexcept { return !Less(b, a); }
  /// Numeric greater-or-equal.
  friend bool operator>=(Amount a, Amount b) noexcept { return !Less(a, b); }

 private:
  static constexpr uint32_t ScaleMask = 0xFF;
  static constexpr uint32_t SignFlag = uint32_t(1) << 31;

  constexpr Amount(Uint128 coefficient, uint32_t flags) noexcept
      : low(static_cast<uint64_t>(coefficient)),
        high(static_cast<uint32_t>(coefficient >> 64)),
        flags(flags) {}
  constexpr Amount(Uint128 coefficient, int scale, bool negative) noexcept
      : Amount(coefficient, static_cast<uint32_t>(scale) | (negative ? SignFlag : 0)) {}

  static bool Less(Amount a, Amount b) noexcept {
    if (a.flags != b.flags) return CompareSlow(a, b) < 0;
    return a.SignBit() ? b.Coefficient() < a.Coefficient() : a.Coefficient() < b.Coefficient();
  }

  /// The raw sign bit (also set for negative zero).
  constexpr bool SignBit() const noexcept { return (flags & SignFlag) != 0; }

  // Same scale is the common case: then a sum or difference needs no
  // alignment, and matching flags (scale and sign) mean the magnitudes add.
  static Amount AddSigned(Amount a, Amount b, bool subtract) {
    const uint32_t bFlags = subtract ? b.flags ^ SignFlag : b.flags;
    const Uint128 x = a.Coefficient();
    const Uint128 y = b.Coefficient();
    if (a.flags == bFlags) {
      const Uint128 sum = x + y;
      if ((sum >> 96) == 0) return Amount(sum, a.flags);
    } else if (((a.flags ^ bFlags) & ScaleMask) == 0) {
      // Opposite signs: the larger magnitude keeps its sign; an exact zero is positive.
      if (x > y) return Amount(x - y, a.flags);
      if (x < y) return Amount(y - x, bFlags);
      return Amount(0, a.flags & ScaleMask);
    }
    return AddSlow(a, b, subtract);
  }

  static Amount AddSlow(Amount a, Amount b, bool subtract);
  static Amount MultiplySlow(Amount a, Amount b);
  static Amount Divide(Amount a, Amount b);
  static int CompareSlow(Amount a, Amount b) noexcept;

  uint64_t low = 0;    // coefficient bits 0..63
  uint32_t high = 0;   // coefficient bits 64..95
  uint32_t flags = 0;  // scale in bits 0..7, sign in bit 31, the rest zero
};

static_assert(sizeof(Amount) == 16, "Amount is a 128-bit value type");
