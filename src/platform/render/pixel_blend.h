#pragma once
// Blending runs of canvas pixels with one colour, used by the software
// rasteriser only. Every channel becomes (dst * (256 - a) + src * a) >> 8
// for an alpha a in 0..256 (0 keeps the pixel, 256 replaces it), which is
// exactly dst + ((src - dst) * a >> 8): the products stay below 65536, so
// four pixels at a time in 16-bit lanes (SSE2, on every x86-64) give the
// same bits as one at a time. Other machines take the plain loop.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace render_detail {

/// Source colour of a pixel: 0..255 channels.
struct Rgb {
  int r, g, b;
};

inline uint32_t Opaque(Rgb c) {
  return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
         static_cast<uint32_t>(c.b);
}

/// One pixel; alpha256 outside 0..256 is held within.
inline void Blend(uint32_t& dst, Rgb src, int alpha256) {
  if (alpha256 <= 0) return;
  if (alpha256 >= 256) {
    dst = Opaque(src);
    return;
  }
  int dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
  dr += ((src.r - dr) * alpha256) >> 8;
  dg += ((src.g - dg) * alpha256) >> 8;
  db += ((src.b - db) * alpha256) >> 8;
  dst = 0xFF000000u | (static_cast<uint32_t>(dr) << 16) | (static_cast<uint32_t>(dg) << 8) |
        static_cast<uint32_t>(db);
}

#if defined(__SSE2__)
/// Four pixels with one alpha (0..256) each, in 16-bit lanes.
inline __m128i Blend4(__m128i dst, __m128i srcLo, __m128i srcHi, __m128i alphaLo, __m128i alphaHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  __m128i lo = _mm_unpacklo_epi8(dst, zero);  // pixels 0 and 1: b g r a, b g r a
  __m128i hi = _mm_unpackhi_epi8(dst, zero);  // pixels 2 and 3
  lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, _mm_sub_epi16(full, alphaLo)), _mm_mullo_epi16(srcLo, alphaLo)), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, _mm_sub_epi16(full, alphaHi)), _mm_mullo_epi16(srcHi, alphaHi)), 8);
  return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

/// The colour's channels for both pixels of a 16-bit half (b g r a order).
inline __m128i SourceLanes(Rgb src) {
  return _mm_setr_epi16(static_cast<short>(src.b), static_cast<short>(src.g), static_cast<short>(src.r), 255,
                        static_cast<short>(src.b), static_cast<short>(src.g), static_cast<short>(src.r), 255);
}
#endif

/// `count` pixels under one colour and alpha (0..256).
inline void FillSpan(uint32_t* dst, int count, Rgb src, int alpha256) {
  if (count <= 0 || alpha256 <= 0) return;
  if (alpha256 >= 256) {
    const uint32_t value = Opaque(src);
    for (int i = 0; i < count; ++i) dst[i] = value;
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i source = SourceLanes(src);
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(alpha256));
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, Blend4(_mm_loadu_si128(p), source, source, alpha, alpha));
  }
#endif
  for (; i < count; ++i) Blend(dst[i], src, alpha256);
}

/// `count` pixels under one colour, each with its own alpha (any int; held
/// within 0..256).
inline void BlendSpan(uint32_t* dst, int count, Rgb src, const int* alpha256) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i source = SourceLanes(src);
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(256);
  for (; i + 4 <= count; i += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha256 + i));
    // Clamp to 0..256 (SSE2 has no 32-bit min/max).
    a = _mm_and_si128(a, _mm_cmpgt_epi32(a, zero));
    const __m128i over = _mm_cmpgt_epi32(a, full);
    a = _mm_or_si128(_mm_andnot_si128(over, a), _mm_and_si128(over, full));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
    const __m128i a16 = _mm_packs_epi32(a, a);             // a0 a1 a2 a3 a0 a1 a2 a3
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);    // a0 a0 a1 a1 a2 a2 a3 a3
    const __m128i alphaLo = _mm_unpacklo_epi32(pairs, pairs);  // a0 x4, a1 x4
    const __m128i alphaHi = _mm_unpackhi_epi32(pairs, pairs);  // a2 x4, a3 x4
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, Blend4(_mm_loadu_si128(p), source, source, alphaLo, alphaHi));
  }
#endif
  for (; i < count; ++i) Blend(dst[i], src, alpha256[i]);
}

}  // namespace render_detail
