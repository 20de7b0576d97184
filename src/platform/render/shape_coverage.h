#pragma once
// ShapeCoverage: how much of a pixel a procedural sprite covers, from the
// pixel's position in the sprite's unit square. Used by the software
// rasteriser only. Distances are in pixels (the square is w x h pixels), so
// each edge gets about one pixel of smoothing at any size.

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"

namespace render_detail {

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

class ShapeCoverage {
 public:
  /// `sprite` null draws a plain box. `w`, `h`: the square's size in pixels.
  ShapeCoverage(const Sprite* sprite, float w, float h, FillMethod fill, float fillAmount, int fillOrigin)
      : shape_(sprite ? sprite->shape : SpriteShape::Box),
        w_(w),
        h_(h),
        hw_(0.5f * w),
        hh_(0.5f * h),
        fill_(fill),
        amount_(Clamp01(fillAmount)),
        origin_(fillOrigin) {
    if (amount_ >= 1) fill_ = FillMethod::None;
    float shortHalf = std::min(hw_, hh_);
    radius_ = shortHalf;
    if (sprite) {
      corner_ = std::clamp(sprite->cornerRadius, 0.0f, 0.5f) * std::min(w, h);
      thickness_ = std::clamp(sprite->ringThickness, 0.0f, 1.0f) * shortHalf;
    }
  }

  SpriteShape shape() const { return shape_; }
  bool filled() const { return fill_ != FillMethod::None; }
  float radius() const { return radius_; }
  /// Whether the glow can use the round fast path (a circle, not an ellipse).
  bool round() const { return std::fabs(hw_ - hh_) < 0.5f; }

  /// For an unrotated shape without fill: the half-width in pixels of the
  /// part of the row at height y (pixels from the centre) that is covered
  /// completely, so the rasteriser fills it without per-pixel tests. False
  /// when no pixel of the row is sure to be covered.
  bool InteriorHalfWidth(float y, float& halfWidth) const {
    if (fill_ != FillMethod::None) return false;
    float ay = std::fabs(y);
    switch (shape_) {
      case SpriteShape::Box:
        if (ay > hh_ - 0.5f) return false;
        halfWidth = hw_ - 0.5f;
        return halfWidth > 0;
      case SpriteShape::RoundedBox: {
        if (ay > hh_ - 0.5f) return false;
        float straight = hh_ - corner_;
        if (ay <= straight) {
          halfWidth = hw_ - 0.5f;
        } else {
          float r = corner_ - 0.5f, dy = ay - straight;
          if (r <= dy) return false;
          halfWidth = hw_ - corner_ + std::sqrt(r * r - dy * dy);
        }
        return halfWidth > 0;
      }
      case SpriteShape::Circle: {
        if (!round()) return false;
        float r = radius_ - 0.5f;
        if (r <= ay) return false;
        halfWidth = std::sqrt(r * r - ay * ay);
        return halfWidth > 0;
      }
      default:
        return false;
    }
  }

  /// For an unturned shape without fill, on a row at height y (pixels from
  /// the centre) past its straight sides: false when no pixel of the row is
  /// covered at all, else the half-width in pixels beyond which none is
  /// (with a pixel to spare). True with a width that cuts nothing elsewhere.
  bool OuterHalfWidth(float y, float& halfWidth) const {
    halfWidth = 1e30f;
    if (fill_ != FillMethod::None) return true;
    const float ay = std::fabs(y);
    constexpr float kSpare = 0.01f;  // past the last covered row, to be sure
    switch (shape_) {
      case SpriteShape::Box:
        return ay - hh_ < 0.5f + kSpare;
      case SpriteShape::RoundedBox: {
        const float qy = ay - (hh_ - corner_), reach = corner_ + 0.5f;
        if (qy <= 0) return true;
        if (qy >= reach + kSpare) return false;
        halfWidth = hw_ - corner_ + std::sqrt(std::max(reach * reach - qy * qy, 0.0f)) + 1;
        return true;
      }
      case SpriteShape::Circle: {
        if (!round()) return true;
        const float reach = radius_ + 0.5f;
        if (ay >= reach + kSpare) return false;
        halfWidth = std::sqrt(std::max(reach * reach - ay * ay, 0.0f)) + 1;
        return true;
      }
      default:
        return true;
    }
  }

  /// Whether the row at v lies where the sides run straight and every
  /// pixel's alpha depends on its column alone, the same on every such row:
  /// a box more than half a pixel inside its top and bottom edges, a
  /// rounded box (corners of half a pixel or more) between its corners. An
  /// unturned shape's rims can then be worked out once for all those rows.
  bool StraightRow(float v) const {
    if (fill_ != FillMethod::None) return false;
    const float ay = std::fabs(v * h_);
    if (shape_ == SpriteShape::Box) return ay - hh_ <= -0.5f;
    if (shape_ == SpriteShape::RoundedBox) return corner_ >= 0.5f && ay - (hh_ - corner_) <= 0;
    return false;
  }

  /// The alphas of `count` pixels of a row at v, the first at u0 + du *
  /// first and each next du further: int(cover * rowAlpha * 256 + 0.5) where
  /// covered, else 0. Boxes, rounded boxes and circles without a fill take four
  /// pixels at a time (the same operations in the same order as At, so the
  /// same bits); other shapes go pixel by pixel. `out` has room for `count`
  /// rounded up to a multiple of four (the last group is worked out whole).
  void RowAlphas(float u0, float du, float v, int first, int count, float rowAlpha, int* out) const {
    int i = 0;
#if defined(__SSE2__)
    const bool circle = shape_ == SpriteShape::Circle && round();
    if (fill_ == FillMethod::None && (shape_ == SpriteShape::Box || shape_ == SpriteShape::RoundedBox || circle)) {
      const bool rounded = shape_ == SpriteShape::RoundedBox;
      const float y = v * h_;
      const __m128 zero = _mm_setzero_ps();
      const __m128 sign = _mm_set1_ps(-0.0f);
      const __m128 w = _mm_set1_ps(w_), vu0 = _mm_set1_ps(u0), vdu = _mm_set1_ps(du);
      const __m128 edgeX = _mm_set1_ps(rounded ? hw_ - corner_ : hw_);
      const float qy = std::fabs(y) - (rounded ? hh_ - corner_ : hh_);
      const __m128 vqy = _mm_set1_ps(qy);
      const __m128 oy = _mm_set1_ps(std::max(qy, 0.0f));
      const __m128 corner = _mm_set1_ps(corner_);
      const __m128 yy = _mm_set1_ps(y * y), radius = _mm_set1_ps(radius_);
      const __m128 alpha = _mm_set1_ps(rowAlpha);
      for (; i < count; i += 4) {
        const __m128 k = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3)));
        const __m128 x = _mm_mul_ps(_mm_add_ps(vu0, _mm_mul_ps(vdu, k)), w);
        const __m128 qx = _mm_sub_ps(_mm_andnot_ps(sign, x), edgeX);
        __m128 d;
        if (circle) {
          d = _mm_sub_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), yy)), radius);
        } else if (rounded) {
          const __m128 ox = _mm_max_ps(qx, zero);
          const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)));
          d = _mm_sub_ps(_mm_add_ps(length, _mm_min_ps(_mm_max_ps(qx, vqy), zero)), corner);
        } else {
          d = _mm_max_ps(qx, vqy);
        }
        StoreAlphas(d, alpha, out + i);
      }
    }
#endif
    for (; i < count; ++i) {
      const float cover = At(u0 + du * static_cast<float>(first + i), v);
      out[i] = cover > 0 ? static_cast<int>(cover * rowAlpha * 256.0f + 0.5f) : 0;
    }
  }

  /// The same for a turned shape, whose v changes along the row too: the
  /// pixels at (u0 + du * k, v0 + dv * k) for k = first, first + 1, ...
  void TurnedRowAlphas(float u0, float du, float v0, float dv, int first, int count, float rowAlpha,
                       int* out) const {
    int i = 0;
#if defined(__SSE2__)
    const bool circle = shape_ == SpriteShape::Circle && round();
    if (fill_ == FillMethod::None && (shape_ == SpriteShape::Box || shape_ == SpriteShape::RoundedBox || circle)) {
      const bool rounded = shape_ == SpriteShape::RoundedBox;
      const __m128 zero = _mm_setzero_ps();
      const __m128 sign = _mm_set1_ps(-0.0f);
      const __m128 w = _mm_set1_ps(w_), h = _mm_set1_ps(h_);
      const __m128 vu0 = _mm_set1_ps(u0), vdu = _mm_set1_ps(du), vv0 = _mm_set1_ps(v0), vdv = _mm_set1_ps(dv);
      const __m128 edgeX = _mm_set1_ps(rounded ? hw_ - corner_ : hw_);
      const __m128 edgeY = _mm_set1_ps(rounded ? hh_ - corner_ : hh_);
      const __m128 corner = _mm_set1_ps(corner_), radius = _mm_set1_ps(radius_);
      const __m128 alpha = _mm_set1_ps(rowAlpha);
      for (; i < count; i += 4) {
        const __m128 k = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3)));
        const __m128 x = _mm_mul_ps(_mm_add_ps(vu0, _mm_mul_ps(vdu, k)), w);
        const __m128 y = _mm_mul_ps(_mm_add_ps(vv0, _mm_mul_ps(vdv, k)), h);
        __m128 d;
        if (circle) {
          d = _mm_sub_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y))), radius);
        } else {
          const __m128 qx = _mm_sub_ps(_mm_andnot_ps(sign, x), edgeX);
          const __m128 qy = _mm_sub_ps(_mm_andnot_ps(sign, y), edgeY);
          if (rounded) {
            const __m128 ox = _mm_max_ps(qx, zero), oy = _mm_max_ps(qy, zero);
            const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)));
            d = _mm_sub_ps(_mm_add_ps(length, _mm_min_ps(_mm_max_ps(qx, qy), zero)), corner);
          } else {
            d = _mm_max_ps(qx, qy);
          }
        }
        StoreAlphas(d, alpha, out + i);
      }
    }
#endif
    for (; i < count; ++i) {
      const float k = static_cast<float>(first + i);
      const float cover = At(u0 + du * k, v0 + dv * k);
      out[i] = cover > 0 ? static_cast<int>(cover * rowAlpha * 256.0f + 0.5f) : 0;
    }
  }

  /// Coverage 0..1 at (u, v) in the unit square [-0.5, 0.5]^2, v up.
  float At(float u, float v) const {
    float x = u * w_, y = v * h_;
    float cover = 0;
    switch (shape_) {
      case SpriteShape::Box: {
        float d = std::max(std::fabs(x) - hw_, std::fabs(y) - hh_);
        cover = Clamp01(0.5f - d);
        break;
      }
      case SpriteShape::RoundedBox: {
        float qx = std::fabs(x) - (hw_ - corner_), qy = std::fabs(y) - (hh_ - corner_);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - corner_;
        cover = Clamp01(0.5f - d);
        break;
      }
      case SpriteShape::Circle: {
        cover = Clamp01(0.5f - (EllipseRadius(x, y) - radius_));
        break;
      }
      case SpriteShape::Ring: {
        float d = std::fabs(EllipseRadius(x, y) - (radius_ - 0.5f * thickness_)) - 0.5f * thickness_;
        cover = Clamp01(0.5f - d);
        break;
      }
      case SpriteShape::Glow: {
        // A soft spot: full at the centre, fading to nothing at the rim.
        float n = radius_ > 0 ? EllipseRadius(x, y) / radius_ : 1;
        float f = n < 1 ? 1 - n : 0;
        cover = f * f;
        break;
      }
    }
    if (cover <= 0 || fill_ == FillMethod::None) return cover;
    return cover * FillAt(u, v, x, y);
  }

 private:
#if defined(__SSE2__)
  /// Four pixels' alphas from their signed distances `d` to the rim, as the
  /// scalar path works them out: cover = clamp(0.5 - d, 0, 1), then
  /// cover * rowAlpha * 256 + 0.5 cut to a whole number, 0 where uncovered.
  static void StoreAlphas(__m128 d, __m128 rowAlpha, int* out) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), half = _mm_set1_ps(0.5f);
    const __m128 cover = _mm_min_ps(_mm_max_ps(_mm_sub_ps(half, d), zero), one);
    const __m128i a = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(cover, rowAlpha), _mm_set1_ps(256.0f)), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(a, _mm_castps_si128(_mm_cmpgt_ps(cover, zero))));
  }
#endif

  // Distance from the centre, measured so an ellipse's rim reads as radius_.
  float EllipseRadius(float x, float y) const {
    if (std::fabs(hw_ - hh_) < 0.5f) return std::sqrt(x * x + y * y);
    float nx = x / hw_, ny = y / hh_;
    return std::sqrt(nx * nx + ny * ny) * radius_;
  }

  float FillAt(float u, float v, float x, float y) const {
    switch (fill_) {
      case FillMethod::Horizontal: {
        float f = u + 0.5f;
        float edge = origin_ == 0 ? (amount_ - f) : (f - (1 - amount_));
        return Clamp01(edge * w_ + 0.5f);
      }
      case FillMethod::Vertical: {
        float f = v + 0.5f;
        float edge = origin_ == 0 ? (amount_ - f) : (f - (1 - amount_));
        return Clamp01(edge * h_ + 0.5f);
      }
      case FillMethod::Radial360: {
        // Clockwise from the top (origin 0) or from the bottom (origin 1).
        constexpr float kTwoPi = 6.28318530718f;
        float angle = origin_ == 0 ? std::atan2(x, y) : std::atan2(-x, -y);
        if (angle < 0) angle += kTwoPi;
        float share = angle / kTwoPi;
        float r = std::sqrt(x * x + y * y);
        return Clamp01((amount_ - share) * kTwoPi * r + 0.5f);
      }
      case FillMethod::None:
        break;
    }
    return 1;
  }

  SpriteShape shape_;
  float w_, h_, hw_, hh_;
  float corner_ = 0, thickness_ = 0, radius_ = 0;
  FillMethod fill_;
  float amount_;
  int origin_;
};

}  // namespace render_detail
