/*
 * Plain value arithmetic: the binary operators return new vectors, the compound ones change the
 * left side, and the geometry helpers build on both lengths and the dot product. Angle and Lerp
 * are defined below the struct, inline so that several sources can include them.
 */
#pragma once
// 2D vector of floats, the engine's point and direction type on the play plane.

#include <cmath>

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  /// Length of the vector.
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared; the other side must be squared too, as
  // (3, 4) gives 25, not 5.
  float sqrMagnitude() const { return x * x + y * y; }
  /// Unit vector in the same direction; zero for a (near) zero vector.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vector2 from, Vector2 to);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// From (1, 0) to (0, 2) the dot product 0 over 2 gives 90 degrees. Rounding can push the cosine
// just past 1, where acos would return NaN, hence the clamp. A zero vector gives 0.
inline float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  float c = Dot(from, to) / denom;
  c = c < -1 ? -1 : (c > 1 ? 1 : c);
  return std::acos(c) * 57.29578f;
}

// Holds t within 0..1, so the result stays between the ends: t = 1.5 counts as 1.
inline Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
