#pragma once
// RGBA colour with float channels in 0..1.

#include <cstdint>

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  /// Colour from 0..255 channels, as palettes are written in data files.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  /// Channel-wise blend from a to b by t (clamped to 0..1).
  static Color Lerp(Color a, Color b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  /// Packs to 0xRRGGBBAA with rounding and clamping.
  uint32_t ToRgba32() const {
    auto c = [](float v) -> uint32_t {
      v = v < 0 ? 0 : (v > 1 ? 1 : v);
      return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
  }
  constexpr bool operator==(const Color&) const = default;
};
