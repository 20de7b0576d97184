/*
 * Checks the PortableMath functions in three ways: closeness to the long double C functions on
 * random float inputs, exact results for special double inputs, and equality with the std:: names.
 * The sampled tests round both sides to float and pass them to UlpDistance, which counts the float
 * steps between them. One-argument functions run from the kCases table, while Atan2 takes two
 * arguments and has its own loop.
 */
#include "platform/engine/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Distance in float steps between two floats of the same sign region.
long long UlpDistance(float a, float b) {
  if (a == b) return 0;
  // Turns the float's bits into an integer that rises with its value, also across zero. Negative
  // floats count down from 0: -0.0f (0x80000000) gives 0 and the next float below it (0x80000001)
  // gives -1, while 1.0f and its upper neighbour differ by exactly 1.
  auto ordered = [](float v) {
    long long bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    bits &= 0xFFFFFFFFLL;
    return (bits & 0x80000000LL) ? 0x80000000LL - bits : bits;
  };
  return std::llabs(ordered(a) - ordered(b));
}

struct FloatCase {
  const char* name;
  float (*ours)(float);
  long double (*exact)(long double);
  float lo, hi;
  // Needed for log2: uniform picks from 0 to 2^100 would almost never land on small inputs.
  bool spreadOverExponents;  // samples 2^lo .. 2^hi instead of lo .. hi
};

const FloatCase kCases[] = {
    {"sin", [](float x) { return static_cast<float>(PortableMath::Sin(x)); }, sinl, -1000.0f, 1000.0f, false},
    {"cos", [](float x) { return static_cast<float>(PortableMath::Cos(x)); }, cosl, -1000.0f, 1000.0f, false},
    {"acos", [](float x) { return static_cast<float>(PortableMath::Acos(x)); }, acosl, -1.0f, 1.0f, false},
    {"exp", [](float x) { return static_cast<float>(PortableMath::Exp(x)); }, expl, -80.0f, 80.0f, false},
    {"exp2", [](float x) { return static_cast<float>(PortableMath::Exp2(x)); }, exp2l, -120.0f, 120.0f, false},
    {"log2", [](float x) { return static_cast<float>(PortableMath::Log2(x)); }, log2l, -100.0f, 100.0f, true},
};

// Within one float step of the exact value over the whole range the game
// uses, checked on many fixed-seed samples.
TEST(PortableMathTest, FloatResultsWithinOneStepOfExact) {
  for (const FloatCase& c : kCases) {
    // Seeded anew for each row, so adding or reordering rows leaves the samples of the others
    // unchanged.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pick(c.lo, c.hi);
    for (int i = 0; i < 20000; ++i) {
      float x = pick(random);
      if (c.spreadOverExponents) x = static_cast<float>(std::exp2l(x));
      // Rounded to float only after the long double calculation, so the reference carries no
      // earlier float rounding.
      float exact = static_cast<float>(c.exact(x));
      ASSERT_LE(UlpDistance(c.ours(x), exact), 1) << c.name << "(" << x << ")";
    }
  }
}

TEST(PortableMathTest, Atan2WithinOneStepInEveryQuadrant) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> pick(-50.0f, 50.0f);
  for (int i = 0; i < 20000; ++i) {
    float y = pick(random), x = pick(random);
    float exact = static_cast<float>(atan2l(y, x));
    ASSERT_LE(UlpDistance(static_cast<float>(PortableMath::Atan2(y, x)), exact), 1) << y << ", " << x;
  }
}

TEST(PortableMathTest, SpecialValuesAsTheCLibraryGives) {
  const double inf = std::numeric_limits<double>::infinity();
  const double pi = 3.14159265358979311600;
  EXPECT_EQ(PortableMath::Sin(0.0), 0.0);
  // 0.0 and -0.0 compare equal, so only the sign bit can show that the sign was kept.
  EXPECT_TRUE(std::signbit(PortableMath::Sin(-0.0)));
  EXPECT_EQ(PortableMath::Cos(0.0), 1.0);
  EXPECT_TRUE(std::isnan(PortableMath::Sin(inf)));
  EXPECT_TRUE(std::isnan(PortableMath::Cos(std::nan(""))));
  EXPECT_EQ(PortableMath::Atan2(0.0, 1.0), 0.0);
  EXPECT_EQ(PortableMath::Atan2(0.0, -1.0), pi);
  // The sign of a zero y chooses the side of the negative x axis, hence pi above and -pi here.
  EXPECT_EQ(PortableMath::Atan2(-0.0, -1.0), -pi);
  EXPECT_EQ(PortableMath::Atan2(1.0, 0.0), pi / 2);
  EXPECT_EQ(PortableMath::Atan2(-inf, inf), -pi / 4);
  EXPECT_TRUE(std::isnan(PortableMath::Acos(1.5)));
  EXPECT_EQ(PortableMath::Exp(0.0), 1.0);
  // e^1000 is beyond the largest double (about e^709), and e^-1000 is below the smallest one.
  EXPECT_EQ(PortableMath::Exp(1000.0), inf);
  EXPECT_EQ(PortableMath::Exp(-1000.0), 0.0);
  EXPECT_EQ(PortableMath::Exp2(10.0), 1024.0);
  EXPECT_EQ(PortableMath::Log2(8.0), 3.0);
  EXPECT_EQ(PortableMath::Log2(0.0), -inf);
  EXPECT_TRUE(std::isnan(PortableMath::Log2(-1.0)));
}

// std:: calls in the game and the physics library's calls reach the same
// functions, so they give the same bits.
TEST(PortableMathTest, TheCLibraryNamesGiveTheSameBits) {
  // Volatile keeps the compiler from working out std::sin at compile time, which would leave the
  // run-time function untested.
  volatile float angle = 0.73f;
  EXPECT_EQ(std::sin(static_cast<float>(angle)), static_cast<float>(PortableMath::Sin(0.73f)));
  EXPECT_EQ(std::cos(static_cast<float>(angle)), static_cast<float>(PortableMath::Cos(0.73f)));
  volatile float y = -0.4f, x = -2.5f;
  EXPECT_EQ(std::atan2(static_cast<float>(y), static_cast<float>(x)),
            static_cast<float>(PortableMath::Atan2(-0.4f, -2.5f)));
  volatile double d = 2.0;
  EXPECT_EQ(std::sin(static_cast<double>(d)), PortableMath::Sin(2.0));
}

}  // namespace
