/*
 * Stores the picture as packed words and converts them to and from Color.
 */
#include "platform/render/pixel_canvas.h"

#include <algorithm>

void PixelCanvas::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.resize(static_cast<size_t>(width_) * height_);
}

uint32_t PixelCanvas::Pack(Color color) {
  uint32_t rgba = color.ToRgba32();
  // The low byte is dropped and the top one set to 255: 0x11223344 becomes 0xFF112233.
  return 0xFF000000u | (rgba >> 8);
}

void PixelCanvas::Clear(Color color) { std::fill(pixels_.begin(), pixels_.end(), Pack(color)); }

Color PixelCanvas::ColorAt(int x, int y) const {
  uint32_t p = At(x, y);
  return Color::FromBytes((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, (p >> 24) & 0xFF);
}
