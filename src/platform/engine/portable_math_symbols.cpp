// The C library's names of the functions in PortableMath, for our own
// std:: calls and for the physics library, which was built against them.
// Defined in the program, they take the place of the C library's for every
// caller. This file includes no C library header: the libraries' own
// declarations differ in whether they are marked noexcept.

#include "platform/engine/portable_math.h"

extern "C" {
float sinf(float x) { return static_cast<float>(PortableMath::Sin(x)); }
float cosf(float x) { return static_cast<float>(PortableMath::Cos(x)); }
void sincosf(float x, float* s, float* c) {
  double sd = 0, cd = 0;
  PortableMath::SinCos(x, sd, cd);
  *s = static_cast<float>(sd);
  *c = static_cast<float>(cd);
}
float atan2f(float y, float x) { return static_cast<float>(PortableMath::Atan2(y, x)); }
float acosf(float x) { return static_cast<float>(PortableMath::Acos(x)); }
float expf(float x) { return static_cast<float>(PortableMath::Exp(x)); }
float exp2f(float x) { return static_cast<float>(PortableMath::Exp2(x)); }
float log2f(float x) { return static_cast<float>(PortableMath::Log2(x)); }
double sin(double x) { return PortableMath::Sin(x); }
double cos(double x) { return PortableMath::Cos(x); }
void sincos(double x, double* s, double* c) { PortableMath::SinCos(x, *s, *c); }
double atan2(double y, double x) { return PortableMath::Atan2(y, x); }
}
