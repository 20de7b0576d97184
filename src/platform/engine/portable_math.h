#pragma once
// PortableMath: the transcendental functions the game and its physics call,
// computed from additions, multiplications, divisions and square roots only,
// so they give the same bits on every machine and in every build (the
// browser's maths library and glibc round their last bits differently, and
// one last bit in a rotation is enough for a ball to miss a block a few
// thousand frames later).
//
// The C library names (sinf, cosf, sincosf, atan2f, acosf, expf, exp2f,
// log2f and their double versions sin, cos, sincos, atan2) are defined in
// portable_math.cpp as well, so std::sin in our own code and every call the
// physics library makes land here too. The results are within about one
// unit in the last place of the exact value; speed is that of a library
// call.

class PortableMath {
 public:
  static double Sin(double x);
  static double Cos(double x);
  /// Both at once, from one argument reduction.
  static void SinCos(double x, double& sine, double& cosine);
  static double Atan2(double y, double x);
  static double Acos(double x);
  static double Exp(double x);
  static double Exp2(double x);
  static double Log2(double x);
};
