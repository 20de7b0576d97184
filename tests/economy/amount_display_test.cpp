// The game's display and helper operations on Amounts: short suffix display,
// grouped money counter, integer power, minimum and maximum.

#include "economy/amount_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parsing keeps the scale written in the text, so "3500" and "3500.0" give equal amounts that
// print differently. The tie cases at the end depend on this.
Amount A(const char* text) { return Amount::Parse(text); }

// The count of whole digits picks both the suffix and the place of the point, and three leading
// digits are kept. 12345 has five whole digits, so two stand before the point and one after,
// giving 12.3K. From 25 whole digits on the value is still shortened but carries no suffix, so the
// text alone no longer tells its size.
TEST(AmountDisplayGetSuffix, ShortFormByLength) {
  struct Case {
    const char* amount;
    const char* display;
  };
  const std::vector<Case> cases = {
      {"0", "0"},
      {"7", "7"},
      {"999", "999"},
      {"1000", "1.00K"},
      {"1234", "1.23K"},
      {"12345", "12.3K"},
      {"123456", "123K"},
      {"999999", "999K"},  // dropped, not rounded
      {"1000000", "1.00M"},
      {"1999999", "1.99M"},
      {"45678901", "45.6M"},
      {"2500000000", "2.50B"},
      {"1000000000000", "1.00T"},
      {"1000000000000000", "1.00Qa"},
      {"1000000000000000000", "1.00Qi"},
      {"999999999999999999999", "999Qi"},
      {"1000000000000000000000", "1.00S"},
      {"999999999999999999999999", "999S"},
      {"1000000000000000000000000", "1.00"},  // 25 digits: no suffix
      {"12345678901234567890123456", "12.3"},
      {"79228162514264337593543950335", "79.2"},
      // Below 1000, every negative value included, the text form is unchanged.
      {"-5000", "-5000"},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      {"999.99", "999.99"},
      {"0.05", "0.05"},
      // A fraction does not change the short form: only the whole part counts.
      {"1234.5", "1.23K"},
      {"1000.0", "1.00K"},
      {"1000", "1.00K"},
      {"2806.0000000000000000000000000", "2.80K"},
      {"999999.9999999999999999999999", "999K"},
      {"1234567.5", "1.23M"},
      {"7922816251426433759354395033.5", "7.92"},  // 28 whole digits: no suffix
      {"-1234.5", "-1234.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountDisplay::GetSuffix(A(c.amount)), c.display) << c.amount;
}

// Groups are counted from the right, so the first one may hold one to three digits: 12345 becomes
// 12.345. The dot here separates thousands and is not a decimal point.
TEST(AmountDisplayGroupedDisplay, DotEveryThreeDigitsFromTheRight) {
  struct Case {
    const char* amount;
    const char* display;
  };
  const std::vector<Case> cases = {
      {"0", "0"},
      {"5", "5"},
      {"100", "100"},
      {"999", "999"},
      {"1000", "1.000"},
      {"12345", "12.345"},
      {"123456", "123.456"},
      {"1000000", "1.000.000"},
      {"1234567", "1.234.567"},
      {"79228162514264337593543950335", "79.228.162.514.264.337.593.543.950.335"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountDisplay::GroupedDisplay(A(c.amount)), c.display) << c.amount;
}

// The result starts as the number itself, so a power of 1, 0 or below returns it unchanged: 7 to
// the power 0 is 7 here, not 1. For 7 and 4 the three steps are 49, 343, 2401.
TEST(AmountDisplayDecPow, MultipliesPMinusOneTimes) {
  struct Case {
    const char* num;
    int32_t p;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"7", 1, "7"},
      {"7", 0, "7"},
      {"7", -3, "7"},
      {"0", 2, "0"},
      {"3", 2, "9"},
      {"2", 3, "8"},
      {"7", 4, "2401"},
      {"11", 6, "1771561"},
      {"1.5", 2, "2.25"},
      {"-2", 3, "-8"},
      {"16", 6, "16777216"},
      {"22", 6, "113379904"},  // (L + 1)^6 of the offline-income price at level 21
      {"10000000000000", 2, "100000000000000000000000000"},
  };
  for (const Case& c : cases) {
    const Amount result = AmountDisplay::DecPow(A(c.num), c.p);
    EXPECT_EQ(result.ToString(), c.expected) << c.num << "^" << c.p;
  }
  // An overflow in any step aborts the whole power.
  EXPECT_THROW(AmountDisplay::DecPow(Amount(int64_t{10000000000}), 3), AmountOverflowError);
  // The first product, 10^28, still fits; the second does not. The message therefore names the
  // intermediate product on the left and the base on the right, which shows at which step the
  // power stopped.
  try {
    AmountDisplay::DecPow(Amount(int64_t{100000000000000}), 3);
    FAIL();
  } catch (const AmountOverflowError& e) {
    EXPECT_STREQ(e.what(), "Amount overflow in multiply: 10000000000000000000000000000 * 100000000000000");
  }
}

TEST(AmountDisplayMinMax, TiesReturnTheSecondArgument) {
  struct Case {
    const char* d1;
    const char* d2;
    const char* min;
    const char* max;
  };
  // The 3500 pair appears in both orders, so a choice made by scale instead of position would fail
  // one of the two rows.
  const std::vector<Case> cases = {
      {"2", "3", "2", "3"},
      {"3", "2", "2", "3"},
      {"3500", "3500.0", "3500.0", "3500.0"},
      {"3500.0", "3500", "3500", "3500"},
      {"-1", "-1.00", "-1.00", "-1.00"},
      {"-0", "0.00", "0.00", "0.00"},
      {"-5", "0.1", "-5", "0.1"},
  };
  for (const Case& c : cases) {
    // Compared as text because Amount equality ignores scale and would accept either argument of a
    // tie.
    EXPECT_EQ(AmountDisplay::DMin(A(c.d1), A(c.d2)).ToString(), c.min) << c.d1 << ", " << c.d2;
    EXPECT_EQ(AmountDisplay::DMax(A(c.d1), A(c.d2)).ToString(), c.max) << c.d1 << ", " << c.d2;
  }
}

}  // namespace
