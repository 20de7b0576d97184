#pragma once
// SoftwareRenderBackend: the offscreen backend. Draws each frame into its
// own PixelCanvas (no display needed), which tests read pixel by pixel and
// SavePng writes out (headless screenshots).

#include <memory>

#include "platform/render/pixel_canvas.h"
#include "platform/render/render_backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/text_cache.h"

class SoftwareRenderBackend : public RenderBackend {
 public:
  /// A surface of width x height pixels; sets the Screen to that size.
  explicit SoftwareRenderBackend(int width = 540, int height = 960);

  std::string_view name() const override { return "software"; }
  void Draw(const DrawList& list, const RenderView& view) override;
  bool SavePng(const std::string& path) override;
  int width() const override { return canvas_.width(); }
  int height() const override { return canvas_.height(); }
  TextCache* textCache() override { return &text_; }

  /// Changes the surface size (and the Screen's).
  void Resize(int width, int height);
  /// The last drawn frame.
  const PixelCanvas& canvas() const { return canvas_; }

  /// Writes any canvas as a PNG; false with a logged warning on failure.
  static bool SaveCanvasPng(const PixelCanvas& canvas, const std::string& path);

 private:
  PixelCanvas canvas_;
  TextCache text_;
  SoftwareRasterizer rasterizer_{&text_};
};
