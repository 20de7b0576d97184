// Amount: conversions, text form, arithmetic tables, rounding, comparison and
// the errors with their messages.

#include "economy/amount.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Parses the operand or value of a table row. Parse keeps the scale as written, so A("1") and
// A("1.0") compare equal but print differently, and the zeros in the tables matter. Text that
// cannot be read throws and fails the test that used it.
Amount A(const char* text) { return Amount::Parse(text); }

// ---- construction and conversion -------------------------------------------

TEST(AmountConversion, IntegersAreExactAtScaleZero) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The 32-bit and 64-bit limits on both sides. The magnitude of INT64_MIN is 9223372036854775808,
  // one more than int64_t can hold as a positive number, so the conversion cannot get it by plain
  // signed negation.
  const std::vector<Case> cases = {
      {0, "0"},
      {-1, "-1"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    const Amount a(c.value);
    EXPECT_EQ(a.ToString(), c.text);
    EXPECT_EQ(a.Scale(), 0);
  }
  EXPECT_EQ(Amount(int32_t{-7}).ToString(), "-7");
  // A default Amount is zero at scale 0; at scale 2 the text would be "0.00".
  EXPECT_EQ(Amount().ToString(), "0");
}

// The range is judged on the whole part after the fraction is dropped, so 2147483647.9999 still
// gives INT32_MAX and -2147483648.9 still gives INT32_MIN. Dropping toward zero turns -1.99 into
// -1, where a floor would give -2.
TEST(AmountConversion, ToInt32DropsTheFractionTowardZero) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"1.99", 1},
      {"-1.99", -1},
      {"-0.5", 0},
      {"2147483647", INT32_MAX},
      {"2147483647.9999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483648.9", INT32_MIN},
      {"0.0000000000000000000000000001", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(A(c.text).ToInt32(), c.expected) << c.text;
    // The explicit cast must agree with the named method on every row.
    EXPECT_EQ(static_cast<int32_t>(A(c.text)), c.expected) << c.text;
  }
}

TEST(AmountConversion, ToInt32OutsideTheRangeIsAnOverflow) {
  // The first two values lie one past each end of int32. The others are the largest Amount, far
  // outside the range, and a value that also has a fraction to drop.
  for (const char* text : {"2147483648", "-2147483649", "79228162514264337593543950335", "3000000000.5"}) {
    EXPECT_THROW(A(text).ToInt32(), AmountOverflowError) << text;
  }
  // EXPECT_THROW checks only the type, so the message needs a catch of its own. FAIL() is reached
  // only when nothing was thrown.
  try {
    A("2147483648").ToInt32();
    FAIL();
  } catch (const AmountOverflowError& e) {
    EXPECT_STREQ(e.what(), "Amount overflow in conversion to int32: 2147483648");
  }
}

// The exact decimal value has to be rounded to float once. Above 2^24 = 16777216 neighbouring
// floats are 2 apart, so 16777217 is a tie that goes down to 16777216, and 16777219 is a tie that
// goes up to 16777220. With a tail of 1e-21 the first is no longer a tie and must go up to
// 16777218; passing through double would lose that tail and give 16777216.
TEST(AmountConversion, ToFloatIsTheNearestFloat) {
  struct Case {
    const char* text;
    float expected;
  };
  const std::vector<Case> cases = {
      {"0", 0.0f},
      {"0.1", 0.1f},
      {"-2.5", -2.5f},
      {"0.3333333333333333333333333333", 1.0f / 3.0f},
      {"16777217", 16777216.0f},  // halfway between two floats: to even
      {"16777219", 16777220.0f},
      {"16777217.000000000000000000001", 16777218.0f},  // just above halfway
      {"79228162514264337593543950335", 7.9228162514264337593543950335e28f},
      {"0.0000000000000000000000000001", 1e-28f},
  };
  // The comparison is exact, with no tolerance: one float away from the nearest is already a
  // failure.
  for (const Case& c : cases) EXPECT_EQ(A(c.text).ToFloat(), c.expected) << c.text;
  EXPECT_EQ(static_cast<float>(Amount(3)), 3.0f);
}

// ---- text form ---------------------------------------------------------------

TEST(AmountText, ShowsTheScaleAndASingleLeadingZero) {
  // The values are built with FromParts instead of being parsed, so the formatting is checked
  // without relying on the reader.
  struct Case {
    Amount::Uint128 coefficient;
    int scale;
    bool negative;
    const char* text;
  };
  // The zeros after the point come from the scale: coefficient 5 at scale 2 needs one filled in to
  // read 0.05, and coefficient 0 at scale 3 reads 0.000. UINT64_MAX + 1 is the first coefficient
  // that needs more than 64 bits. The last row is 10^20 at scale 19; the cast comes before the
  // multiplication because the product would wrap in 64 bits.
  const std::vector<Case> cases = {
      {150, 2, false, "1.50"},
      {5, 2, false, "0.05"},
      {5, 2, true, "-0.05"},
      {0, 3, false, "0.000"},
      {0, 0, true, "0"},  // negative zero has no sign
      {0, 2, true, "0.00"},
      {1500, 0, false, "1500"},
      {1, 28, false, "0.0000000000000000000000000001"},
      {1, 28, true, "-0.0000000000000000000000000001"},
      {Amount::MaxCoefficient, 0, false, "79228162514264337593543950335"},
      {Amount::MaxCoefficient, 0, true, "-79228162514264337593543950335"},
      {Amount::MaxCoefficient, 28, true, "-7.9228162514264337593543950335"},
      {Amount::Uint128(UINT64_MAX) + 1, 0, false, "18446744073709551616"},
      {Amount::Uint128(10000000000000000000ull) * 10, 19, false, "10.0000000000000000000"},
  };
  for (const Case& c : cases) {
    const Amount a = Amount::FromParts(c.coefficient, c.scale, c.negative);
    EXPECT_EQ(a.ToString(), c.text);
    // The longest texts here have 31 characters: a sign, 29 digits and the point. With the
    // terminator Format writes 32, so TextBufferSize may not be smaller than that.
    char buf[Amount::TextBufferSize];
    const std::size_t n = a.Format(buf);
    EXPECT_EQ(std::string(buf, n), c.text);
    // The returned length leaves out the terminator, yet the terminator must be written right
    // behind the text.
    EXPECT_EQ(buf[n], '\0');
  }
}

// Leading zeros do not count toward the digits that fit, so 35 characters ending in 1 read as
// plain 1. Trailing zeros of the fraction do count: -12.50 is coefficient 1250 at scale 2, not 125
// at scale 1.
TEST(AmountText, ReadsTheTextFormExactlyWithItsScale) {
  struct Case {
    const char* text;
    Amount::Uint128 coefficient;
    int scale;
    bool negative;
  };
  const std::vector<Case> cases = {
      {"0", 0, 0, false},
      {"1500", 1500, 0, false},
      {"-12.50", 1250, 2, true},
      {"0.05", 5, 2, false},
      {"007", 7, 0, false},
      {"-0", 0, 0, true},
      {"0.0000000000000000000000000000", 0, 28, false},
      {"79228162514264337593543950335", Amount::MaxCoefficient, 0, false},
      {"7.9228162514264337593543950335", Amount::MaxCoefficient, 28, false},
      {"00000000000000000000000000000000001", 1, 0, false},
  };
  for (const Case& c : cases) {
    const Amount a = A(c.text);
    EXPECT_TRUE(a.Coefficient() == c.coefficient) << c.text;
    EXPECT_EQ(a.Scale(), c.scale) << c.text;
    // The table records the sign as written, but a zero never reports itself negative, so the row
    // for -0 expects false.
    EXPECT_EQ(a.IsNegative(), c.negative && c.coefficient != 0) << c.text;
    // Parse and TryParse must accept the same texts and read the same value and scale.
    Amount viaTry;
    EXPECT_TRUE(Amount::TryParse(c.text, viaTry));
    EXPECT_EQ(viaTry.ToString(), a.ToString());
  }
}

// At least one digit is required on each side of a point, and a leading minus is the only sign
// allowed. Spaces, exponents, digit separators and bytes outside ASCII are refused. The row with
// the long run of zeros before e5 shows that characters past the 28th fraction digit are still
// checked, even though those digits can no longer be stored.
TEST(AmountText, RejectsEverythingElseAsAFormatError) {
  const std::vector<std::string> texts = {
      "",
      "-",
      ".",
      "-.",
      "1.",
      ".5",
      "-.5",
      "+1",
      " 1",
      "1 ",
      "\t1",
      "1e5",
      "1E5",
      "1,000",
      "1_000",
      "--1",
      "1.2.3",
      "0x10",
      "abc",
      "1a",
      "-1-",
      "\xef\xbc\x91",
      "1.-5",
      "1.0000000000000000000000000000000000e5",
      std::string("1\0", 2),
  };
  // The texts are std::string because one row holds a zero byte inside its length of 2; as a C
  // string it would end early and read as a valid 1.
  for (const std::string& text : texts) {
    EXPECT_THROW(Amount::Parse(text), AmountFormatError) << '"' << text << '"';
    // Starts from a value that is not zero, so that a failed TryParse that cleared or partly
    // filled its output would show.
    Amount untouched(42);
    EXPECT_FALSE(Amount::TryParse(text, untouched));
    EXPECT_EQ(untouched, Amount(42));
  }
  try {
    Amount::Parse("1.");
    FAIL();
  } catch (const AmountFormatError& e) {
    EXPECT_STREQ(e.what(), "Amount format error in parse: \"1.\"");
  }
}

// These texts are well formed, so Parse must report an overflow and not a format error, while
// TryParse answers false for both kinds. The largest value is odd, so with .5 behind it the tie
// goes up to 79228162514264337593543950336, which does not fit; with no fraction digits left to
// give up, that is an overflow. Compare the .4999 row of the next test, which rounds down and is
// accepted.
TEST(AmountText, AnIntegerPartThatDoesNotFitIsAnOverflow) {
  for (const char* text : {"79228162514264337593543950336", "-79228162514264337593543950336",
                           "100000000000000000000000000000", "79228162514264337593543950336.0",
                           "79228162514264337593543950335.5", "79228162514264337593543950335.50000000000000000000000001"}) {
    EXPECT_THROW(Amount::Parse(text), AmountOverflowError) << text;
    Amount untouched(42);
    EXPECT_FALSE(Amount::TryParse(text, untouched));
    EXPECT_EQ(untouched, Amount(42));
  }
  try {
    Amount::Parse("79228162514264337593543950336");
    FAIL();
  } catch (const AmountOverflowError& e) {
    EXPECT_STREQ(e.what(), "Amount overflow in parse: \"79228162514264337593543950336\"");
  }
}

// The whole text must be rounded once, from all of its digits. In units of 10^-28, 0.5 goes to 0
// and 1.5 to 2, but 0.50001 goes to 1 because the digits behind the 5 break the tie. Where the
// coefficient is the limit, 7922816251426433759354395033.5 uses exactly the largest one and stays,
// while .6 would need one more and is rounded to a whole number.
TEST(AmountText, RoundsAnOverlongFractionHalfEvenAsArithmeticDoes) {
  struct Case {
    const char* text;
    const char* expected;  // text form of what is read
  };
  const std::vector<Case> cases = {
      // More than 28 fraction digits: the 29th decides, ties to even.
      {"1.00000000000000000000000000001", "1.0000000000000000000000000000"},
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
      {"0.000000000000000000000000000049999999999", "0.0000000000000000000000000000"},
      {"-2.55555555555555555555555555555", "-2.5555555555555555555555555556"},
      {"-2.55555555555555555555555555545", "-2.5555555555555555555555555554"},
      // The coefficient runs out before 28 digits: rounded where it ends.
      {"8.0000000000000000000000000000", "8.000000000000000000000000000"},
      {"7922816251426433759354395033.6", "7922816251426433759354395034"},
      {"7922816251426433759354395033.5", "7922816251426433759354395033.5"},  // still fits
      {"7922816251426433759354395034.5", "7922816251426433759354395034"},
      {"7922816251426433759354395035.5", "7922816251426433759354395036"},
      {"79228162514264337593543950335.4999", "79228162514264337593543950335"},
      // Rounding up the largest coefficient costs one more digit.
      {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
  };
  for (const Case& c : cases) {
    // Comparing texts checks the scale as well: 8 with 28 zeros must come back with 27, since 8 *
    // 10^28 is above the largest coefficient.
    EXPECT_EQ(A(c.text).ToString(), c.expected) << c.text;
    Amount viaTry;
    // ASSERT ends the test here, so the next check never looks at a value that was not read.
    ASSERT_TRUE(Amount::TryParse(c.text, viaTry)) << c.text;
    EXPECT_EQ(viaTry.ToString(), c.expected) << c.text;
  }
  // Reading a long decimal gives what dividing out the same value gives.
  EXPECT_EQ(A("0.333333333333333333333333333333333333").ToString(), (Amount(1) / Amount(3)).ToString());
  EXPECT_EQ(A("0.666666666666666666666666666666666666").ToString(), (Amount(2) / Amount(3)).ToString());
  // The right side divides 10^-28 by 3, which rounds to zero at scale 28, and adding it to 2
  // leaves 2 with 28 zeros. The left side drops its final 1 and ends at the same scale.
  EXPECT_EQ(A("2.000000000000000000000000000000000000000000000000000000000001").ToString(),
            (Amount(2) + A("0.0000000000000000000000000001") / Amount(3)).ToString());
}

// ---- arithmetic --------------------------------------------------------------

enum class Op { Add, Subtract, Multiply, Divide };

struct ArithmeticCase {
  Op op;
  const char* a;
  const char* b;
  const char* expected;  // the text form of the result, or nullptr for an overflow
};

// Runs the operator a table row names, so one loop can serve all four operations. Errors from the
// operators pass through to the caller.
Amount Apply(Op op, Amount a, Amount b) {
  switch (op) {
    case Op::Add:
      return a + b;
    case Op::Subtract:
      return a - b;
    case Op::Multiply:
      return a * b;
    case Op::Divide:
      return a / b;
  }
  // Every enumerator returns above; this gives the function a result for any other value of op.
  return Amount();
}

TEST(AmountArithmetic, ResultsAndTheirScales) {
  // The largest coefficient, 2^96 - 1. It is odd, so an exact half above it rounds up and out of
  // range, while 0.4 above it rounds back to it.
  const char* max = "79228162514264337593543950335";
  // The expected texts fix the scale too. A quotient starts at the scale of a minus that of b, not
  // below 0, and gets more digits only if needed: 10.00 / 2 is 5.00, 1 / 1.00 is 1, 10 / 4 is 2.5.
  // In the row dividing by 7, the quotient is 7922816251426433759354395033.571...; with one
  // decimal the coefficient would round to 2^96, one too many, so the result is the whole number
  // ending in 034. Likewise 29 nines do not fit and become 10.000..., while 28 nines stay.
  const std::vector<ArithmeticCase> cases = {
      // Mixed scales add and subtract at the larger scale.
      {Op::Add, "1.5", "2.25", "3.75"},
      {Op::Add, "1", "1.0", "2.0"},
      {Op::Add, "0.1", "0.2", "0.3"},
      {Op::Subtract, "5", "5.00", "0.00"},
      {Op::Subtract, "1", "2.5", "-1.5"},
      {Op::Add, "-3", "1", "-2"},
      {Op::Subtract, "-3", "-3", "0"},
      {Op::Add, "1000000000000000", "0.0000000000001", "1000000000000000.0000000000001"},
      // Past 96 bits the scale is reduced, rounding half-even.
      {Op::Add, "10000000000000000000000000000", "0.5", "10000000000000000000000000000"},
      {Op::Add, "10000000000000000000000000001", "0.5", "10000000000000000000000000002"},
      {Op::Add, "79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
      {Op::Add, max, "0.4", max},
      {Op::Add, max, "0.5", nullptr},  // ties up to an odd neighbour that does not fit
      {Op::Add, max, "1", nullptr},
      {Op::Subtract, max, "0.5", "79228162514264337593543950334"},
      {Op::Subtract, "-79228162514264337593543950335", "1", nullptr},
      // Multiply: scale is the sum of the scales.
      {Op::Multiply, "1.5", "1.5", "2.25"},
      {Op::Multiply, "0.10", "0.2", "0.020"},
      {Op::Multiply, "-4", "2.5", "-10.0"},
      {Op::Multiply, "1000000000000000", "200", "200000000000000000"},
      {Op::Multiply, max, "1", max},
      {Op::Multiply, max, "0.1", "7922816251426433759354395033.5"},
      {Op::Multiply, max, "2", nullptr},
      {Op::Multiply, "0.0000000000000000000000000001", "0.0000000000000000000000000001",
       "0.0000000000000000000000000000"},
      {Op::Multiply, "0.0000000000000000000000000003", "0.5", "0.0000000000000000000000000002"},
      {Op::Multiply, "0.0000000000000000000000000001", "0.5", "0.0000000000000000000000000000"},
      {Op::Multiply, "0.0000000000000000000000000005", "0.5", "0.0000000000000000000000000002"},
      {Op::Multiply, "0.0000000000000000000000000007", "0.5", "0.0000000000000000000000000004"},
      {Op::Multiply, "3.3333333333333333333333333333", "3", "10.000000000000000000000000000"},
      {Op::Multiply, "33333333333333.333333333333333", "3", "100000000000000.00000000000000"},
      {Op::Multiply, "3.333333333333333333333333333", "3", "9.999999999999999999999999999"},
      {Op::Multiply, "333333333333333.33333333333333", "33", "11000000000000000.000000000000"},
      // Divide: exact when it ends within 28 digits, else as many digits as fit.
      {Op::Divide, "75", "2", "37.5"},
      {Op::Divide, "10", "5", "2"},
      {Op::Divide, "10", "4", "2.5"},
      {Op::Divide, "10.00", "2", "5.00"},
      {Op::Divide, "1", "1.00", "1"},
      {Op::Divide, "7.5", "2.5", "3"},
      {Op::Divide, "-7", "2", "-3.5"},
      {Op::Divide, "1", "-8", "-0.125"},
      {Op::Divide, "0", "7", "0"},
      {Op::Divide, "0.00", "7", "0.00"},
      {Op::Divide, "1", "3", "0.3333333333333333333333333333"},
      {Op::Divide, "2", "3", "0.6666666666666666666666666667"},
      {Op::Divide, "10", "3", "3.3333333333333333333333333333"},
      {Op::Divide, "1", "0.3", "3.3333333333333333333333333333"},
      {Op::Divide, "1000000000000", "7", "142857142857.14285714285714286"},
      {Op::Divide, max, "3", "26409387504754779197847983445"},
      {Op::Divide, max, "2", "39614081257132168796771975168"},  // .5 ties to even
      {Op::Divide, "79228162514264337593543950333", "2", "39614081257132168796771975166"},
      {Op::Divide, max, max, "1"},
      // Quotients just under 2^96 / 10: one more digit fits only when it is small.
      {Op::Divide, "79228162514264337593543950331", "10", "7922816251426433759354395033.1"},
      {Op::Divide, max, "10", "7922816251426433759354395033.5"},
      {Op::Divide, "79228162514264337593543950326", "9.999999999999999999999999999",
       "7922816251426433759354395033.4"},
      {Op::Divide, "79228162514264337593543950330", "9.999999999999999999999999999",
       "7922816251426433759354395034"},
      {Op::Divide, "55459713759985036315480765235", "7", "7922816251426433759354395034"},
      {Op::Divide, "0.0000000000000000000000000001", "3", "0.0000000000000000000000000000"},
      {Op::Divide, "0.0000000000000000000000000002", "3", "0.0000000000000000000000000001"},
      {Op::Divide, "1", max, "0.0000000000000000000000000000"},
      {Op::Divide, "7.9228162514264337593543950335", "0.0000000000000000000000000001", max},
      {Op::Divide, max, "0.1", nullptr},
      {Op::Divide, "50000000000000000000000000000", "0.5", nullptr},
  };
  for (const ArithmeticCase& c : cases) {
    // The trace shows only the word op, so look the row up by its operands.
    SCOPED_TRACE(std::string(c.a) + " op " + c.b);
    if (c.expected == nullptr) {
      // The operands are parsed inside the checked expression, and Parse can raise the same error
      // type. Each operand in an overflow row must therefore fit by itself, or the row would pass
      // without running the operator.
      EXPECT_THROW(Apply(c.op, A(c.a), A(c.b)), AmountOverflowError);
    } else {
      EXPECT_EQ(Apply(c.op, A(c.a), A(c.b)).ToString(), c.expected);
    }
  }
}

// The steps run 100, 100.50, 80.50, 241.50, 120.75. The scale of 2 comes from the 0.50 and stays
// through the whole-number steps, since multiplying adds scale 0 and the halving comes out even at
// two decimals.
TEST(AmountArithmetic, CompoundAssignmentAndNegation) {
  Amount money = 100;
  money += A("0.50");
  money -= 20;
  money *= 3;
  money /= 2;
  EXPECT_EQ(money.ToString(), "120.75");
  EXPECT_EQ((-money).ToString(), "-120.75");
  EXPECT_EQ((-(-money)).ToString(), "120.75");
  EXPECT_EQ((+money).ToString(), "120.75");
  // Integers mix in on either side.
  EXPECT_EQ((Amount(5) * 3 + 1).ToString(), "16");
  // The integer on the left converts to scale 0, so the product keeps the single decimal of 1.5
  // and shows 3.0.
  EXPECT_EQ((2 * A("1.5")).ToString(), "3.0");
}

// The messages show the operands as given, each at its own scale: 1.0 must not turn into 1, nor
// may the operands appear already brought to a common scale.
TEST(AmountArithmetic, ErrorsNameTheOperationAndOperands) {
  struct Case {
    Op op;
    const char* a;
    const char* b;
    const char* message;
  };
  const std::vector<Case> cases = {
      {Op::Multiply, "79228162514264337593543950335", "2",
       "Amount overflow in multiply: 79228162514264337593543950335 * 2"},
      {Op::Add, "79228162514264337593543950335", "1",
       "Amount overflow in add: 79228162514264337593543950335 + 1"},
      {Op::Subtract, "-79228162514264337593543950335", "1.0",
       "Amount overflow in subtract: -79228162514264337593543950335 - 1.0"},
      {Op::Divide, "79228162514264337593543950335", "0.5",
       "Amount overflow in divide: 79228162514264337593543950335 / 0.5"},
  };
  for (const Case& c : cases) {
    try {
      Apply(c.op, A(c.a), A(c.b));
      // ADD_FAILURE records the miss and goes on, so the remaining rows still run; FAIL would
      // leave the test.
      ADD_FAILURE() << c.message;
    } catch (const AmountOverflowError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A zero divisor is recognised whatever its scale or written sign.
  for (const char* zero : {"0", "0.00", "-0"}) {
    EXPECT_THROW(Amount(5) / A(zero), AmountDivideByZeroError) << zero;
  }
  try {
    A("-5") / Amount(0);
    FAIL();
  } catch (const AmountDivideByZeroError& e) {
    EXPECT_STREQ(e.what(), "Amount division by zero in divide: -5 / 0");
  }
  // Every error is an AmountError and a std::runtime_error.
  EXPECT_THROW(Amount(1) / Amount(0), AmountError);
  EXPECT_THROW(Amount::Parse("x"), std::runtime_error);
}

// ---- round to whole ------------------------------------------------------------

TEST(AmountRound, RoundsToTheNearestWholeWithTiesToEven) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"2.5", "2"},
      {"3.5", "4"},
      {"-2.5", "-2"},
      {"-3.5", "-4"},
      {"12.5", "12"},
      {"13.5", "14"},
      {"0.5", "0"},
      {"1.5", "2"},
      {"2.4999", "2"},
      {"2.5001", "3"},
      {"-2.5001", "-3"},
      {"-0.4", "0"},
      {"7.00", "7"},
      {"7", "7"},
      {"0.50", "0"},
      {"99.95", "100"},
      {"7.9228162514264337593543950335", "8"},
      {"0.5000000000000000000000000001", "1"},
      {"0.5000000000000000000000000000", "0"},
      {"7922816251426433759354395033.5", "7922816251426433759354395034"},
  };
  for (const Case& c : cases) {
    const Amount r = Amount::Round(A(c.text));
    EXPECT_EQ(r.ToString(), c.expected) << c.text;
    // The scale is dropped even when there is nothing to round, as for 7.00.
    EXPECT_EQ(r.Scale(), 0) << c.text;
  }
}

// ---- comparison ----------------------------------------------------------------

TEST(AmountCompare, IsNumericWhateverTheRepresentation) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Some rows cannot be compared by simply bringing both sides to one scale. Raising the largest
  // value to scale 28 takes about 190 bits, more than the 128 of a Uint128, and must not wrap into
  // a wrong order. Others differ only in the last digit, or are equal with different coefficients,
  // such as 0.1 and 0.10.
  const std::vector<Case> cases = {
      {"1", "1.0", 0},
      {"1.00", "1", 0},
      {"-0", "0", 0},
      {"-0.00", "0", 0},
      {"0.1", "0.10", 0},
      {"-1", "0", -1},
      {"-2", "-1", -1},
      {"-1.5", "-1.25", -1},
      {"0.0000000000000000000000000001", "0", 1},
      {"-0.0000000000000000000000000001", "-0", -1},
      {"79228162514264337593543950335", "7.9228162514264337593543950335", 1},
      {"-79228162514264337593543950335", "79228162514264337593543950335", -1},
      {"1000000000000000000000000000", "1000000000000000000000000000.0", 0},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950334", 1},
      {"3500", "3499.9999999999999999999999", 1},
  };
  for (const Case& c : cases) {
    // Each pair is also checked the other way round, with the expected order negated; an order of
    // 0 stays 0.
    for (int swap = 0; swap < 2; ++swap) {
      const Amount a = A(swap ? c.b : c.a);
      const Amount b = A(swap ? c.a : c.b);
      const int order = swap ? -c.order : c.order;
      SCOPED_TRACE(a.ToString() + " vs " + b.ToString());
      // Compare is held to exactly -1, 0 or 1, not just to the right sign, and the six operators
      // below must agree with it.
      EXPECT_EQ(Amount::Compare(a, b), order);
      EXPECT_EQ(a == b, order == 0);
      EXPECT_EQ(a != b, order != 0);
      EXPECT_EQ(a < b, order < 0);
      EXPECT_EQ(a <= b, order <= 0);
      EXPECT_EQ(a > b, order > 0);
      EXPECT_EQ(a >= b, order >= 0);
    }
  }
}

TEST(AmountCompare, NegativeZeroIsZero) {
  // Negating zero is the direct way to ask for a negative zero. Nothing that can be observed may
  // tell it from plain zero: not order, sign, text or results computed from it.
  const Amount negativeZero = -Amount(0);
  EXPECT_EQ(negativeZero, Amount(0));
  EXPECT_FALSE(negativeZero < Amount(0));
  EXPECT_FALSE(negativeZero.IsNegative());
  EXPECT_TRUE(negativeZero.IsZero());
  EXPECT_EQ(negativeZero.ToString(), "0");
  EXPECT_EQ((negativeZero + 0).ToString(), "0");
  EXPECT_EQ((negativeZero * 5).ToString(), "0");
  // The smallest nonzero magnitude, when negative, still lies below zero, so treating zeros alike
  // must not spread to tiny values.
  EXPECT_LT(-A("0.0000000000000000000000000001"), negativeZero);
}

}  // namespace
