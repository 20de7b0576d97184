#pragma once
// PixelCanvas: an opaque 32-bit picture the software rasteriser draws into.
// Pixels are 0xAARRGGBB words (SDL's ARGB8888), rows top to bottom; the
// buffer keeps its capacity across resizes to the same or a smaller size.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/color.h"

class PixelCanvas {
 public:
  PixelCanvas() = default;
  PixelCanvas(int width, int height) { Resize(width, height); }

  /// Changes the size; the content is undefined until the next Clear.
  void Resize(int width, int height);
  /// Fills with an opaque colour (alpha is ignored: frames are opaque).
  void Clear(Color color);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Bytes per row.
  int pitch() const { return width_ * 4; }
  uint32_t* pixels() { return pixels_.data(); }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

  /// Pixel at (x, y), y counted from the TOP row (image order, as in a PNG).
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  /// The same pixel as a Color.
  Color ColorAt(int x, int y) const;
  /// Packs an opaque colour into the canvas format.
  static uint32_t Pack(Color color);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};
