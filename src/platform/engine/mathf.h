/*
 * Stateless inline helpers on floats, plus an integer clamp: angle constants, range limits, thin
 * wrappers over the standard maths calls and a step that closes in on a target.
 */
#pragma once
// Float helpers the game's formulas are written with.

#include <algorithm>
#include <cmath>

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  /// Linear interpolation with t clamped to 0..1.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float Abs(float v) { return std::fabs(v); }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sin(float v) { return std::sin(v); }
  static float Cos(float v) { return std::cos(v); }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Min(float a, float b) { return std::min(a, b); }
  static float Max(float a, float b) { return std::max(a, b); }
  // Returning the target when it is within reach prevents overshoot: with maxDelta 3, 9 towards 10
  // gives 10, while 0 towards 10 gives 3.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
};
