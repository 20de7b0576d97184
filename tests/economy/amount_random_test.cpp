// Amount against the slow reference model on thousands of seeded random
// operands: general values of every scale and size, plus families built to
// land on exact ties when the scale is reduced.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "economy/amount.h"
#include "economy/reference_decimal.h"

namespace {

using Uint128 = Amount::Uint128;

Uint128 Pow10(int e) {
  Uint128 v = 1;
  while (e-- > 0) v *= 10;
  return v;
}

class AmountRandomTest : public ::testing::Test {
 protected:
  std::mt19937_64 rng{20240611};

  uint64_t Bits(int count) {
    if (count <= 0) return 0;
    const uint64_t v = rng();
    return count >= 64 ? v : v & ((uint64_t(1) << count) - 1);
  }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A coefficient of a random bit length 0..96, so that small and huge values
  // are both common.
  Uint128 Coefficient() {
    const int bits = Int(0, 96);
    const Uint128 v = (Uint128(Bits(bits - 64)) << 64) | Bits(std::min(bits, 64));
    return bits == 0 ? 0 : v | (Uint128(1) << (bits - 1));
  }

  Amount Random() {
    switch (Int(0, 9)) {
      case 0:
        return Amount::FromParts(Amount::MaxCoefficient - Bits(4), Int(0, 28), Int(0, 1));
      case 1:
        return Amount::FromParts(Int(0, 9) * Uint128(Bits(3) + 1), Int(0, 28), Int(0, 1));
      case 2:
        return Amount::FromParts(Coefficient(), 0, Int(0, 1));  // whole, like the game's values
      default:
        return Amount::FromParts(Coefficient(), Int(0, 28), Int(0, 1));
    }
  }

  static void ExpectResult(const std::function<Amount()>& run, const reference::Result& expected,
                           const std::string& what) {
    SCOPED_TRACE(what);
    if (expected.overflow) {
      EXPECT_THROW(run(), AmountOverflowError);
      return;
    }
    Amount actual;
    try {
      actual = run();
    } catch (const AmountError& e) {
      ADD_FAILURE() << "unexpected " << e.what();
      return;
    }
    EXPECT_EQ(reference::Big::From(actual.Coefficient()).Digits(), expected.digits);
    EXPECT_EQ(actual.Scale(), expected.scale);
    if (expected.digits != "0") {
      EXPECT_EQ(actual.IsNegative(), expected.negative);
    }
  }

  void CheckAll(Amount a, Amount b) {
    const std::string pair = a.ToString() + " , " + b.ToString();
    ExpectResult([&] { return a + b; }, reference::AddSub(a, b, false), "add " + pair);
    ExpectResult([&] { return a - b; }, reference::AddSub(a, b, true), "subtract " + pair);
    ExpectResult([&] { return a * b; }, reference::Multiply(a, b), "multiply " + pair);
    const auto quotient = reference::Divide(a, b);
    if (quotient) {
      ExpectResult([&] { return a / b; }, *quotient, "divide " + pair);
    } else {
      EXPECT_THROW(a / b, AmountDivideByZeroError) << pair;
    }
    EXPECT_EQ(Amount::Compare(a, b), reference::Compare(a, b)) << pair;
    EXPECT_EQ(a == b, reference::Compare(a, b) == 0) << pair;
    EXPECT_EQ(a < b, reference::Compare(a, b) < 0) << pair;
  }
};

TEST_F(AmountRandomTest, ArithmeticMatchesTheReference) {
  for (int i = 0; i < 4000; ++i) CheckAll(Random(), Random());
}

TEST_F(AmountRandomTest, SameScaleAndWholeValuesMatchTheReference) {
  // The inline fast paths: equal scales and coefficients below 2^64.
  for (int i = 0; i < 2000; ++i) {
    const int scale = Int(0, 3) == 0 ? Int(0, 28) : 0;
    const Amount a = Amount::FromParts(Bits(Int(0, 64)), scale, Int(0, 1));
    const Amount b = Amount::FromParts(Bits(Int(0, 64)), scale, Int(0, 1));
    CheckAll(a, b);
  }
}

TEST_F(AmountRandomTest, ScaleReductionAtExactTies) {
  const Amount half = Amount::Parse("0.5");
  for (int i = 0; i < 800; ++i) {
    // A large whole value plus or minus a half needs one digit more than fits.
    const Amount big = Amount::FromParts(
        Amount::MaxCoefficient / 10 + Coefficient() % (Amount::MaxCoefficient / 10 * 9), 0, Int(0, 1));
    CheckAll(big, half);
    CheckAll(big, Amount::FromParts(Int(0, 9) * 10 + 5, 1, Int(0, 1)));
    // Products one digit past scale 28 that end in 5.
    const Amount tiny = Amount::FromParts(Coefficient(), 28, Int(0, 1));
    CheckAll(tiny, half);
    CheckAll(Amount::FromParts(Coefficient() % 1000000, Int(20, 28), false),
             Amount::FromParts(5 * (1 + 2 * Uint128(Bits(10))), Int(1, 8), Int(0, 1)));
    // Odd values near the top halved: a tie at scale 0.
    const Amount odd =
        Amount::FromParts((Amount::MaxCoefficient - (Uint128(Bits(90)) << 1)) | 1, 0, Int(0, 1));
    CheckAll(odd, Amount(2));
  }
}

TEST_F(AmountRandomTest, QuotientsNearTheTopDigitMatchTheReference) {
  // Values near the largest divided by about ten: whether one more digit
  // still fits depends on that digit itself.
  for (int i = 0; i < 1500; ++i) {
    const Amount a = Amount::FromParts(Amount::MaxCoefficient - Bits(7), Int(0, 2), Int(0, 1));
    const int e = Int(0, 27);
    const Uint128 aboutTen = Pow10(e + 1) + Bits(4) - (e == 0 ? 0 : 8);
    const Amount b = Amount::FromParts(aboutTen, e, Int(0, 1));
    CheckAll(a, b);
  }
}

TEST_F(AmountRandomTest, RoundToWholeMatchesTheReferenceIncludingTies) {
  for (int i = 0; i < 3000; ++i) {
    Amount a = Random();
    if (i % 2 == 0) {
      // m.5 exactly, at any scale from 1 up.
      const int scale = Int(1, 27);
      const Uint128 whole = Coefficient() % (Amount::MaxCoefficient / Pow10(scale) / 10 + 1);
      a = Amount::FromParts(whole * Pow10(scale) + 5 * Pow10(scale - 1), scale, Int(0, 1));
    }
    const Amount rounded = Amount::Round(a);
    const reference::Result expected = reference::RoundToWhole(a);
    EXPECT_EQ(reference::Big::From(rounded.Coefficient()).Digits(), expected.digits) << a.ToString();
    EXPECT_EQ(rounded.Scale(), 0);
    if (expected.digits != "0") {
      EXPECT_EQ(rounded.IsNegative(), expected.negative) << a.ToString();
    }
  }
}

TEST_F(AmountRandomTest, TextRoundTripsKeepTheScale) {
  for (int i = 0; i < 4000; ++i) {
    const Amount a = Random();
    const std::string text = a.ToString();
    EXPECT_EQ(text, reference::Text(a));
    const Amount back = Amount::Parse(text);
    EXPECT_EQ(back, a) << text;
    EXPECT_EQ(back.Scale(), a.Scale()) << text;
    EXPECT_TRUE(back.Coefficient() == a.Coefficient()) << text;
    EXPECT_EQ(back.ToString(), text);
  }
}

TEST_F(AmountRandomTest, DamagedTextsAreFormatErrors) {
  // Valid texts with one character replaced, inserted or removed: whatever is
  // not the text form any more must be refused, never misread, and what still
  // is must read as its value rounded as arithmetic rounds.
  const std::string junk = "+-. e,x_0\t";
  for (int i = 0; i < 2000; ++i) {
    std::string text = Random().ToString();
    const std::size_t at = Int(0, static_cast<int>(text.size()));
    const char c = junk[Int(0, static_cast<int>(junk.size()) - 1)];
    switch (Int(0, 2)) {
      case 0:
        text.insert(at, 1, c);
        break;
      case 1:
        if (at < text.size()) text[at] = c;
        break;
      default:
        if (at < text.size()) text.erase(at, 1);
        break;
    }
    Amount parsed;
    const bool ok = Amount::TryParse(text, parsed);
    // The reference grammar: -?[0-9]+(\.[0-9]+)?
    std::size_t p = text.rfind('-', 0) == 0 ? 1 : 0;
    const std::size_t digitsStart = p;
    while (p < text.size() && isdigit(static_cast<unsigned char>(text[p]))) ++p;
    bool grammar = p > digitsStart;
    if (grammar && p < text.size() && text[p] == '.') {
      const std::size_t fracStart = ++p;
      while (p < text.size() && isdigit(static_cast<unsigned char>(text[p]))) ++p;
      grammar = p > fracStart;
    }
    grammar = grammar && p == text.size();
    if (!grammar) {
      EXPECT_FALSE(ok) << '"' << text << '"';
      EXPECT_THROW(Amount::Parse(text), AmountFormatError) << '"' << text << '"';
      continue;
    }
    // Still the text form (perhaps with leading zeros or an overlong
    // fraction): read as the exact value, rounded half-even as arithmetic
    // rounds it.
    const std::size_t point = text.find('.');
    const int scale = point == std::string::npos ? 0 : int(text.size() - point - 1);
    std::string digits;
    for (char ch : text) {
      if (isdigit(static_cast<unsigned char>(ch))) digits.push_back(ch);
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const reference::Result expected =
        reference::Fit(digits, scale, text[0] == '-', std::max(0, scale - Amount::MaxScale));
    if (expected.overflow) {
      EXPECT_FALSE(ok) << '"' << text << '"';
      EXPECT_THROW(Amount::Parse(text), AmountOverflowError) << '"' << text << '"';
    } else {
      ASSERT_TRUE(ok) << '"' << text << '"';
      EXPECT_EQ(reference::Big::From(parsed.Coefficient()).Digits(), expected.digits) << text;
      EXPECT_EQ(parsed.Scale(), expected.scale) << text;
      EXPECT_EQ(parsed.IsNegative(), text[0] == '-' && expected.digits != "0") << text;
    }
  }
}

}  // namespace
