#include "platform/engine/portable_math.h"

#include <cmath>
#include <limits>

// Every function works in double with a fixed sequence of IEEE operations
// (no fused multiply-add, no library call but sqrt, floor, frexp, ldexp and
// fmod, which are exact), so a float result is the same on every machine.

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kSixthPi = 5.23598775598298815659e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122696e-01;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;

// pi/2 in three parts; the first two end in zero bits, so k times them is
// exact for the |k| < 2^20 the reduction below allows.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
// ln 2 in two parts, the first with trailing zero bits.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

constexpr double kReduceLimit = 1048576.0;  // 2^20

// Taylor series on |r| <= pi/4; the first omitted term is below 1e-19.
double SinKernel(double r) {
  if (r == 0) return r;  // keeps the sign of zero
  double r2 = r * r;
  double p = -1.0 / 121645100408832000.0;  // -1/19!
  p = p * r2 + 1.0 / 355687428096000.0;
  p = p * r2 - 1.0 / 1307674368000.0;
  p = p * r2 + 1.0 / 6227020800.0;
  p = p * r2 - 1.0 / 39916800.0;
  p = p * r2 + 1.0 / 362880.0;
  p = p * r2 - 1.0 / 5040.0;
  p = p * r2 + 1.0 / 120.0;
  p = p * r2 - 1.0 / 6.0;
  return r + r * r2 * p;
}

double CosKernel(double r) {
  double r2 = r * r;
  double p = 1.0 / 2432902008176640000.0;  // 1/20!
  p = p * r2 - 1.0 / 6402373705728000.0;
  p = p * r2 + 1.0 / 20922789888000.0;
  p = p * r2 - 1.0 / 87178291200.0;
  p = p * r2 + 1.0 / 479001600.0;
  p = p * r2 - 1.0 / 3628800.0;
  p = p * r2 + 1.0 / 40320.0;
  p = p * r2 - 1.0 / 720.0;
  p = p * r2 + 1.0 / 24.0;
  return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

// x = k pi/2 + r with |r| <= pi/4 (a little more for huge x); returns k mod 4.
int ReduceQuarterTurns(double x, double& r) {
  if (std::fabs(x) >= kReduceLimit) x = std::fmod(x, 2 * kPi);
  double k = std::floor(x * kTwoOverPi + 0.5);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

// atan on [0, 1]: above tan(pi/12) the identity
// atan t = pi/6 + atan((t sqrt3 - 1) / (sqrt3 + t)) brings t below it.
double AtanUnit(double t) {
  double offset = 0;
  if (t > kTanTwelfthPi) {
    t = (t * kSqrt3 - 1.0) / (kSqrt3 + t);
    offset = kSixthPi;
  }
  double t2 = t * t;
  double p = 0;
  for (int n = 27; n >= 3; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / n + p * t2;
  return offset + (t + t * t2 * p);
}

}  // namespace

void PortableMath::SinCos(double x, double& sine, double& cosine) {
  if (!std::isfinite(x)) {
    sine = cosine = x - x;  // NaN, as the C library gives
    return;
  }
  double r = 0;
  int quadrant = ReduceQuarterTurns(x, r);
  double s = SinKernel(r), c = CosKernel(r);
  switch (quadrant) {
    case 0: sine = s; cosine = c; break;
    case 1: sine = c; cosine = -s; break;
    case 2: sine = -s; cosine = -c; break;
    default: sine = -c; cosine = s; break;
  }
}

double PortableMath::Sin(double x) {
  double s = 0, c = 0;
  SinCos(x, s, c);
  return s;
}

double PortableMath::Cos(double x) {
  double s = 0, c = 0;
  SinCos(x, s, c);
  return c;
}

double PortableMath::Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double ay = std::fabs(y), ax = std::fabs(x);
  double angle;
  if (ay == 0) {
    angle = std::signbit(x) ? kPi : 0.0;
  } else if (std::isinf(ax) && std::isinf(ay)) {
    angle = std::signbit(x) ? 3 * kPi / 4 : kPi / 4;
  } else {
    angle = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (std::signbit(x)) angle = kPi - angle;
  }
  return std::copysign(angle, y);
}

double PortableMath::Acos(double x) {
  if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
  return Atan2(std::sqrt((1 - x) * (1 + x)), x);
}

double PortableMath::Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.78) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0.0;
  double k = std::floor(x * kInvLn2 + 0.5);
  double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2/2
  // Horner on 1 + r + r^2/2! + ... + r^13/13!
  double p = 1.0;
  for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

double PortableMath::Exp2(double x) {
  if (std::isnan(x)) return x;
  if (x > 1024) return std::numeric_limits<double>::infinity();
  if (x < -1075) return 0.0;
  double k = std::floor(x + 0.5);
  double r = (x - k) * kLn2;  // x - k is exact
  double p = 1.0;
  for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

double PortableMath::Log2(double x) {
  if (std::isnan(x) || x == std::numeric_limits<double>::infinity()) return x;
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (x < 0) return std::numeric_limits<double>::quiet_NaN();
  int e = 0;
  double m = std::frexp(x, &e);  // m in [0.5, 1)
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  // ln m = 2 atanh s with |s| <= 0.172; terms up to s^23.
  double s = (m - 1) / (m + 1), s2 = s * s;
  double p = 0;
  for (int n = 23; n >= 3; n -= 2) p = 1.0 / n + p * s2;
  double ln = 2 * (s + s * s2 * p);
  return e + ln * kInvLn2;
}
