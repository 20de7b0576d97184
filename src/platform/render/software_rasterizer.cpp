#include "platform/render/software_rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/draw_list.h"
#include "platform/render/pixel_blend.h"
#include "platform/render/pixel_canvas.h"
#include "platform/render/shape_coverage.h"
#include "platform/render/text_cache.h"

// Pixels are addressed with x to the right and y down from the top row;
// pixel (i, j) has its centre at (i + 0.5, j + 0.5). Shapes are evaluated
// per pixel through the inverse of the item's unit-square map, with signed
// distances measured in pixels so that every edge gets about one pixel of
// anti-aliasing whatever the scale.

namespace {

using render_detail::Clamp01;

// The canvas rows one thread draws, first to last inclusive.
struct Rows {
  int first;
  int last;
};

// The map from the item's target space (world units or screen pixels) to
// canvas pixels.
Affine2D TargetToPixels(DrawSpace space, const RenderView& view, const PixelCanvas& canvas) {
  Affine2D p;
  float w = static_cast<float>(canvas.width());
  float h = static_cast<float>(canvas.height());
  if (space == DrawSpace::Screen) {
    p.d = -1;
    p.ty = h;
    return p;
  }
  float size = view.orthographicSize > 0 ? view.orthographicSize : 1;
  float ppu = h / (2 * size);
  p.a = ppu;
  p.d = -ppu;
  p.tx = 0.5f * w - view.cameraPosition.x * ppu;
  p.ty = 0.5f * h + view.cameraPosition.y * ppu;
  return p;
}

using render_detail::Blend;
using render_detail::BlendSpan;
using render_detail::FillSpan;
using render_detail::Rgb;

Rgb ToRgb(Color c) {
  auto ch = [](float v) { return static_cast<int>(Clamp01(v) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// Pixels whose alphas are worked out before they are blended, a run at a time.
constexpr int kAlphaRun = 256;

// The glow's falloff (1 - r)^2 against r^2, so a pixel needs no square root.
constexpr int kGlowSteps = 1024;
const float* GlowFalloff() {
  static const auto table = [] {
    std::array<float, kGlowSteps> t{};
    for (int i = 0; i < kGlowSteps; ++i) {
      float r = std::sqrt((static_cast<float>(i) + 0.5f) / kGlowSteps);
      t[i] = (1 - r) * (1 - r);
    }
    return t;
  }();
  return table.data();
}

// ceil and floor as ints without a library call (x86-64 has no rounding
// instruction before SSE4.1). Steps are canvas columns, so values are held
// within a billion either way, which changes no range below.
constexpr float kStepLimit = 1e9f;
int CeilToInt(float a) {
  if (!(a > -kStepLimit)) return -static_cast<int>(kStepLimit);
  if (a > kStepLimit) return static_cast<int>(kStepLimit);
  const int t = static_cast<int>(a);  // towards zero
  return static_cast<float>(t) < a ? t + 1 : t;
}
int FloorToInt(float a) {
  if (!(a > -kStepLimit)) return -static_cast<int>(kStepLimit);
  if (a > kStepLimit) return static_cast<int>(kStepLimit);
  const int t = static_cast<int>(a);
  return static_cast<float>(t) > a ? t - 1 : t;
}

// Range [k0, k1] of integer steps k for which lo <= v0 + dv * k <= hi.
bool StepRange(float v0, float dv, float lo, float hi, int& k0, int& k1) {
  if (std::fabs(dv) < 1e-9f) return v0 >= lo && v0 <= hi;
  float a = (lo - v0) / dv;
  float b = (hi - v0) / dv;
  if (a > b) std::swap(a, b);
  k0 = std::max(k0, CeilToInt(a));
  k1 = std::min(k1, FloorToInt(b));
  return k0 <= k1;
}

// The glow's alphas of `count` pixels of a row, the first at u0 + du *
// first: four at a time where SSE2 is there (the same operations in the
// same order as one at a time, so the same bits). `out` has room for
// `count` rounded up to a multiple of four.
void GlowRowAlphas(const float* falloff, float u0, float du, float w, float sy, float scale, float alpha256,
                   int first, int count, int* out) {
  const float syy = sy * sy;
  int i = 0;
#if defined(__SSE2__)
  const __m128 vu0 = _mm_set1_ps(u0), vdu = _mm_set1_ps(du), vw = _mm_set1_ps(w), vsyy = _mm_set1_ps(syy);
  const __m128 vscale = _mm_set1_ps(scale), steps = _mm_set1_ps(static_cast<float>(kGlowSteps));
  const __m128 valpha = _mm_set1_ps(alpha256);
  for (; i < count; i += 4) {
    const __m128 k = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3)));
    const __m128 sx = _mm_mul_ps(_mm_add_ps(vu0, _mm_mul_ps(vdu, k)), vw);
    const __m128 index = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(sx, sx), vsyy), vscale);
    const __m128 lit = _mm_cmplt_ps(index, steps);
    alignas(16) int slot[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(slot), _mm_and_si128(_mm_cvttps_epi32(index), _mm_castps_si128(lit)));
    const __m128 f = _mm_setr_ps(falloff[slot[0]], falloff[slot[1]], falloff[slot[2]], falloff[slot[3]]);
    const __m128i a = _mm_cvttps_epi32(_mm_mul_ps(f, valpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(a, _mm_castps_si128(lit)));
  }
#endif
  for (; i < count; ++i) {
    const float sx = (u0 + du * static_cast<float>(first + i)) * w;
    const float index = (sx * sx + syy) * scale;
    out[i] = index >= kGlowSteps ? 0 : static_cast<int>(falloff[static_cast<int>(index)] * alpha256);
  }
}

void DrawShape(const DrawItem& item, const Affine2D& m, PixelCanvas& canvas, Rows rows) {
  if (item.color.a <= 0) return;
  if (item.fill != FillMethod::None && item.fillAmount <= 0) return;
  float w = std::sqrt(m.a * m.a + m.b * m.b);  // pixel length of the unit square's x side
  float h = std::sqrt(m.c * m.c + m.d * m.d);
  if (w < 0.05f || h < 0.05f) return;

  render_detail::ShapeCoverage shape(item.sprite, w, h, item.fill, item.fillAmount, item.fillOrigin);

  // Bounding box of the (one pixel larger) square, clipped to the canvas.
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (float u : {-0.5f, 0.5f})
    for (float v : {-0.5f, 0.5f}) {
      Vector3 p = m.Apply({u, v, 0});
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  int x0 = std::max(0, static_cast<int>(std::floor(minX - 1)));
  int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(maxX + 1)));
  int y0 = std::max(rows.first, static_cast<int>(std::floor(minY - 1)));
  int y1 = std::min(rows.last, static_cast<int>(std::ceil(maxY + 1)));
  if (x0 > x1 || y0 > y1) return;

  Affine2D inv = m.Inverse();
  // One pixel of margin in unit-square terms, for the anti-aliased rim.
  float limU = 0.5f + 1.0f / w, limV = 0.5f + 1.0f / h;
  float du = inv.a, dv = inv.b;  // change of (u, v) per pixel step in x

  bool gradient =
      item.sprite && !(item.sprite->top == Color::white() && item.sprite->bottom == Color::white());
  Rgb flat = ToRgb(item.color);
  float alpha = Clamp01(item.color.a);
  Color top = gradient ? Color(item.color.r * item.sprite->top.r, item.color.g * item.sprite->top.g,
                               item.color.b * item.sprite->top.b, alpha * item.sprite->top.a)
                       : item.color;
  Color bottom = gradient ? Color(item.color.r * item.sprite->bottom.r, item.color.g * item.sprite->bottom.g,
                                  item.color.b * item.sprite->bottom.b, alpha * item.sprite->bottom.a)
                          : item.color;

  bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  bool roundGlow = shape.shape() == SpriteShape::Glow && shape.round() && !shape.filled();
  float glowScale = roundGlow && shape.radius() > 0
                        ? static_cast<float>(kGlowSteps) / (shape.radius() * shape.radius())
                        : 0;

  // An unturned item (exact zeros off the diagonal) starts every row at the
  // same u, so the columns it can touch are worked out once.
  const float px0 = static_cast<float>(x0) + 0.5f;
  const bool sameColumns = inv.b == 0 && inv.c == 0;
  int columnsFirst = 0, columnsLast = x1 - x0;
  if (sameColumns && !StepRange(inv.a * px0 + inv.c * (static_cast<float>(y0) + 0.5f) + inv.tx, du, -limU, limU,
                                columnsFirst, columnsLast))
    return;
  // The interior's columns, kept while the interior's half-width stays the
  // same from row to row (straight sides).
  float lastHalf = -1;
  int lastA = 0, lastB = -1;
  bool lastFound = false;
  // The rims' alphas of the straight rows, worked out on the first of them.
  struct StraightRims {
    bool valid;
    float alpha;
    int k0, ia, ib, k1;
    int left[kAlphaRun + 3], right[kAlphaRun + 3];
  } straight;
  straight.valid = false;

  for (int y = y0; y <= y1; ++y) {
    float py = static_cast<float>(y) + 0.5f;
    float u0 = inv.a * px0 + inv.c * py + inv.tx;
    float v0 = inv.b * px0 + inv.d * py + inv.ty;
    int k0 = 0, k1 = x1 - x0;
    if (sameColumns) {
      k0 = columnsFirst, k1 = columnsLast;
      if (!StepRange(v0, dv, -limV, limV, k0, k1)) continue;
    } else if (!StepRange(u0, du, -limU, limU, k0, k1) || !StepRange(v0, dv, -limV, limV, k0, k1)) {
      continue;
    }
    uint32_t* row = canvas.row(y) + x0;

    if (axisAligned) {
      // v is the same along the row: one colour per row, and the inside of
      // the shape is filled without per-pixel tests.
      Rgb rgb = flat;
      float rowAlpha = alpha;
      if (gradient) {
        Color c = Color::Lerp(bottom, top, v0 + 0.5f);
        rgb = ToRgb(c);
        rowAlpha = Clamp01(c.a);
      }
      float sy = v0 * h;
      if (roundGlow) {
        const float* falloff = GlowFalloff();
        float alpha256 = rowAlpha * 256.0f;
        // Only the chord of the circle on this row can be lit.
        float r = shape.radius();
        if (r * r <= sy * sy) continue;
        float chord = std::sqrt(r * r - sy * sy) / w;
        if (!StepRange(u0, du, -chord, chord, k0, k1)) continue;
        int alphas[kAlphaRun + 3];
        for (int first = k0; first <= k1; first += kAlphaRun) {
          const int count = std::min(kAlphaRun, k1 - first + 1);
          GlowRowAlphas(falloff, u0, du, w, sy, glowScale, alpha256, first, count, alphas);
          BlendSpan(row + first, count, rgb, alphas);
        }
        continue;
      }
      // Past the corners fewer pixels of the row are touched.
      float outer = 0;
      if (!shape.OuterHalfWidth(sy, outer)) continue;
      if (outer < 1e29f && !StepRange(u0, du, -outer / w, outer / w, k0, k1)) continue;
      int ia = k1 + 1, ib = k1;  // interior steps, empty unless found
      float half = 0;
      if (shape.InteriorHalfWidth(sy, half)) {
        if (!sameColumns || half != lastHalf) {
          lastA = k0, lastB = k1, lastHalf = half;
          lastFound = StepRange(u0, du, -half / w, half / w, lastA, lastB);
        }
        if (lastFound) ia = lastA, ib = lastB;
      }
      int alpha256 = static_cast<int>(rowAlpha * 256.0f + 0.5f);
      // The rim on either side of the interior, pixel by pixel.
      auto rim = [&](int from, int to) {
        int alphas[kAlphaRun + 3];
        for (int first = from; first <= to; first += kAlphaRun) {
          const int count = std::min(kAlphaRun, to - first + 1);
          shape.RowAlphas(u0, du, v0, first, count, rowAlpha, alphas);
          BlendSpan(row + first, count, rgb, alphas);
        }
      };
      if (ia > ib) {
        rim(k0, k1);
        continue;
      }
      // Between the corners the rims are the same on every row.
      if (sameColumns && ia - k0 <= kAlphaRun && k1 - ib <= kAlphaRun && shape.StraightRow(v0)) {
        if (!straight.valid || straight.alpha != rowAlpha || straight.k0 != k0 || straight.ia != ia ||
            straight.ib != ib || straight.k1 != k1) {
          straight.valid = true, straight.alpha = rowAlpha;
          straight.k0 = k0, straight.ia = ia, straight.ib = ib, straight.k1 = k1;
          if (ia > k0) shape.RowAlphas(u0, du, v0, k0, ia - k0, rowAlpha, straight.left);
          if (k1 > ib) shape.RowAlphas(u0, du, v0, ib + 1, k1 - ib, rowAlpha, straight.right);
        }
        BlendSpan(row + k0, ia - k0, rgb, straight.left);
        FillSpan(row + ia, ib - ia + 1, rgb, alpha256);
        BlendSpan(row + ib + 1, k1 - ib, rgb, straight.right);
        continue;
      }
      rim(k0, ia - 1);
      FillSpan(row + ia, ib - ia + 1, rgb, alpha256);
      rim(ib + 1, k1);
      continue;
    }

    if (!gradient) {
      int alphas[kAlphaRun + 3];
      for (int first = k0; first <= k1; first += kAlphaRun) {
        const int count = std::min(kAlphaRun, k1 - first + 1);
        shape.TurnedRowAlphas(u0, du, v0, dv, first, count, alpha, alphas);
        BlendSpan(row + first, count, flat, alphas);
      }
      continue;
    }
    for (int k = k0; k <= k1; ++k) {
      float u = u0 + du * static_cast<float>(k);
      float v = v0 + dv * static_cast<float>(k);
      float cover = shape.At(u, v);
      if (cover <= 0) continue;
      Color c = Color::Lerp(bottom, top, v + 0.5f);
      Blend(row[k], ToRgb(c), static_cast<int>(cover * Clamp01(c.a) * 256.0f + 0.5f));
    }
  }
}

void DrawLine(const DrawItem& item, const Affine2D& p, float unitsToPixels, PixelCanvas& canvas, Rows rows) {
  Vector3 a3 = p.Apply(item.from), b3 = p.Apply(item.to);
  Vector2 a = a3.xy(), b = b3.xy();
  float w0 = std::max(0.0f, item.fromWidth * unitsToPixels),
        w1 = std::max(0.0f, item.toWidth * unitsToPixels);
  if (w0 <= 0 && w1 <= 0) return;
  Vector2 d = b - a;
  float len2 = d.sqrMagnitude();
  if (len2 < 1e-6f) return;
  float len = std::sqrt(len2);
  // Hairlines are drawn one pixel wide with their coverage as alpha.
  float thin0 = std::min(1.0f, w0), thin1 = std::min(1.0f, w1);
  w0 = std::max(w0, 1.0f), w1 = std::max(w1, 1.0f);
  float reach = 0.5f * std::max(w0, w1) + 1;
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
  int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
  int y0 = std::max(rows.first, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
  int y1 = std::min(rows.last, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
  if (x0 > x1 || y0 > y1) return;
  Vector2 dir = d / len;
  for (int y = y0; y <= y1; ++y) {
    uint32_t* row = canvas.row(y);
    for (int x = x0; x <= x1; ++x) {
      Vector2 q{static_cast<float>(x) + 0.5f - a.x, static_cast<float>(y) + 0.5f - a.y};
      float along = q.x * dir.x + q.y * dir.y;
      float t = Clamp01(along / len);
      float across = std::fabs(q.x * dir.y - q.y * dir.x);
      float half = 0.5f * (w0 + (w1 - w0) * t);
      float sideDist = across - half;
      float endDist = std::max(-along, along - len);
      float cover = Clamp01(0.5f - std::max(sideDist, endDist));
      if (cover <= 0) continue;
      Color c = Color::Lerp(item.color, item.toColor, t);
      float thin = thin0 + (thin1 - thin0) * t;
      Blend(row[x], ToRgb(c), static_cast<int>(cover * thin * Clamp01(c.a) * 256.0f + 0.5f));
    }
  }
}

// The mask of a text item, from the cache (main thread only); `lookups`
// counts the cache lookups it made.
TextMask MaskOf(const DrawItem& item, float unitsToPixels, TextCache* cache, size_t& lookups) {
  if (!cache || item.text.empty() || item.color.a <= 0) return {};
  int pixelSize = static_cast<int>(std::lround(item.fontSize * unitsToPixels));
  if (pixelSize < 1) return {};
  pixelSize = std::min(pixelSize, 512);
  auto lines =
      item.align == TextAlign::Left
          ? TextCache::LineAlign::Left
          : (item.align == TextAlign::Right ? TextCache::LineAlign::Right : TextCache::LineAlign::Center);
  TextMask mask = cache->Get(item.text, pixelSize, lines);
  ++lookups;
  // An interface label never spills out of its rectangle: a text too wide
  // for it is drawn at the largest size that fits (both sizes stay cached,
  // so a steady label still costs lookups only).
  const float boxWidth = std::sqrt(item.transform.a * item.transform.a + item.transform.b * item.transform.b);
  for (int tries = 0; item.space == DrawSpace::Screen && mask.coverage && boxWidth >= 1 && mask.width > boxWidth &&
                      tries < 3;
       ++tries) {
    const int smaller = static_cast<int>(static_cast<float>(pixelSize) * boxWidth / static_cast<float>(mask.width));
    pixelSize = smaller < pixelSize ? smaller : pixelSize - 1;
    if (pixelSize < 1) return {};
    mask = cache->Get(item.text, pixelSize, lines);
    ++lookups;
  }
  return mask;
}

void DrawText(const DrawItem& item, const Affine2D& m, const TextMask& mask, PixelCanvas& canvas, Rows rows) {
  if (!mask.coverage) return;
  Vector3 centre = m.Apply({0, 0, 0});
  float halfWidth = 0.5f * std::sqrt(m.a * m.a + m.b * m.b);
  float left = centre.x - 0.5f * static_cast<float>(mask.width);
  if (item.align == TextAlign::Left) left = centre.x - halfWidth;
  if (item.align == TextAlign::Right) left = centre.x + halfWidth - static_cast<float>(mask.width);
  // Whole pixels keep the glyphs as crisp as they were rasterised.
  int ox = static_cast<int>(std::lround(left));
  int oy = static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(mask.height)));
  int sx0 = std::max(0, -ox), sy0 = std::max(rows.first - oy, 0);
  int sx1 = std::min(mask.width, canvas.width() - ox), sy1 = std::min(mask.height, rows.last + 1 - oy);
  Rgb rgb = ToRgb(item.color);
  int alpha = static_cast<int>(Clamp01(item.color.a) * 256.0f + 0.5f);
  int alphas[kAlphaRun];
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint8_t* src = mask.coverage + static_cast<size_t>(sy) * mask.width;
    uint32_t* row = canvas.row(oy + sy) + ox;
    for (int first = sx0; first < sx1; first += kAlphaRun) {
      const int count = std::min(kAlphaRun, sx1 - first);
      // 0..255 coverage to 0..256 alpha: 255 maps to the item's full alpha.
      for (int i = 0; i < count; ++i) {
        const int cover = src[first + i];
        alphas[i] = (alpha * (cover + (cover >> 7))) >> 8;
      }
      BlendSpan(row + first, count, rgb, alphas);
    }
  }
}

// Whether `item` paints every pixel of the canvas with an opaque colour,
// whatever was there (a background box reaching past every edge): clearing
// the canvas first would then change nothing.
bool PaintsEveryPixel(const DrawItem& item, const Affine2D& m, const PixelCanvas& canvas) {
  if (item.kind != DrawKind::Shape || item.color.a < 1) return false;
  if (item.fill != FillMethod::None && item.fillAmount < 1) return false;
  if (item.sprite && (item.sprite->shape != SpriteShape::Box || item.sprite->top.a < 1 || item.sprite->bottom.a < 1))
    return false;
  if (!(std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f)) return false;
  // The box in pixels, with a pixel to spare on every side so that every
  // row and column of the canvas lies in its opaque interior.
  const float halfWidth = 0.5f * std::fabs(m.a), halfHeight = 0.5f * std::fabs(m.d);
  return m.tx - halfWidth <= -2 && m.tx + halfWidth >= static_cast<float>(canvas.width()) + 2 &&
         m.ty - halfHeight <= -2 && m.ty + halfHeight >= static_cast<float>(canvas.height()) + 2;
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(TextCache* text, int threads)
    : text_(text), workers_(threads >= 0 ? threads : DefaultHelperThreads()) {}

SoftwareRasterizer::~SoftwareRasterizer() = default;

namespace {
// Threads per frame asked for on the command line; 0 when none was.
int gDefaultThreadCount = 0;
}  // namespace

void SoftwareRasterizer::SetDefaultThreadCount(int threads) { gDefaultThreadCount = std::max(threads, 0); }

int SoftwareRasterizer::DefaultHelperThreads() {
  if (gDefaultThreadCount > 0) return gDefaultThreadCount - 1;
  // A few bands are enough for a phone-sized frame; more threads than that
  // mostly wait on each other.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 5);
}

void SoftwareRasterizer::Draw(const DrawList& list, const RenderView& view, PixelCanvas& canvas) {
  // The text masks are looked up here, on the calling thread, in list
  // order; the bands then only read them. A mask stays in the cache until
  // as many other lookups as the cache holds have pushed it out, so a frame
  // that needs that many (many labels, or labels fitted to their box at
  // several sizes) is drawn in one band, fetching as it goes. Shapes and
  // lines look nothing up: however many there are, the frame is banded.
  bool fetchFirst = true;
  masks_.clear();
  size_t lookups = 0;
  for (const DrawItem& item : list.items()) {
    TextMask mask;
    if (item.kind == DrawKind::Text) {
      mask = MaskOf(item, TargetToPixels(item.space, view, canvas).a, text_, lookups);
      if (text_ && lookups >= text_->capacity()) {
        fetchFirst = false;
        break;
      }
    }
    masks_.push_back(mask);
  }
  const Color background = view.backgroundColor;
  const bool covered = !list.items().empty() &&
                       PaintsEveryPixel(list.items().front(),
                                        TargetToPixels(list.items().front().space, view, canvas) *
                                            list.items().front().transform,
                                        canvas);
  const int height = canvas.height();
  // Bands of whole rows; a few more bands than threads even out the work.
  const int threads = workers_.threadCount();
  const int bands = fetchFirst && threads > 1 ? std::min(height, threads * 3) : 1;
  auto drawBand = [&](int band) {
    const Rows rows{height * band / bands, height * (band + 1) / bands - 1};
    const uint32_t clear = PixelCanvas::Pack(background);
    if (!covered)
      for (int y = rows.first; y <= rows.last; ++y) std::fill_n(canvas.row(y), canvas.width(), clear);
    const std::vector<DrawItem>& items = list.items();
    for (size_t i = 0; i < items.size(); ++i) {
      if (fetchFirst) DrawOn(items[i], masks_[i], view, canvas, rows.first, rows.last);
      else DrawItemOn(items[i], view, canvas);
    }
  };
  if (bands == 1 && !fetchFirst) {
    canvas.Clear(background);
    for (const DrawItem& item : list.items()) DrawItemOn(item, view, canvas);
    return;
  }
  workers_.Run(bands, drawBand);
}

void SoftwareRasterizer::DrawItemOn(const DrawItem& item, const RenderView& view, PixelCanvas& canvas) {
  TextMask mask;
  size_t lookups = 0;
  if (item.kind == DrawKind::Text) mask = MaskOf(item, TargetToPixels(item.space, view, canvas).a, text_, lookups);
  DrawOn(item, mask, view, canvas, 0, canvas.height() - 1);
}

void SoftwareRasterizer::DrawOn(const DrawItem& item, const TextMask& mask, const RenderView& view,
                                PixelCanvas& canvas, int firstRow, int lastRow) {
  const Rows rows{firstRow, lastRow};
  Affine2D toPixels = TargetToPixels(item.space, view, canvas);
  float unitsToPixels = toPixels.a;
  switch (item.kind) {
    case DrawKind::Shape:
      DrawShape(item, toPixels * item.transform, canvas, rows);
      break;
    case DrawKind::Line:
      DrawLine(item, toPixels, unitsToPixels, canvas, rows);
      break;
    case DrawKind::Text:
      DrawText(item, toPixels * item.transform, mask, canvas, rows);
      break;
  }
}
