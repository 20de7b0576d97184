#pragma once
// SoftwareRenderBackend: the offscreen backend. Draws each frame into its
// own PixelCanvas (no display needed), which tests read pixel by pixel and
// SavePng writes out (headless screenshots). The surface may have any size:
// the game is drawn into its 9:16 part (see portrait_fit.h) and the frame
// written out is the whole surface with the bars around it.

#include <memory>

#include "platform/render/pixel_canvas.h"
#include "platform/render/portrait_fit.h"
#include "platform/render/render_backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/text_cache.h"

class SoftwareRenderBackend : public RenderBackend {
 public:
  /// A surface of width x height pixels; sets the Screen to its 9:16 part.
  explicit SoftwareRenderBackend(int width = 540, int height = 960);

  std::string_view name() const override { return "software"; }
  void Draw(const DrawList& list, const RenderView& view) override;
  bool SavePng(const std::string& path) override;
  int width() const override { return canvas_.width(); }
  int height() const override { return canvas_.height(); }
  TextCache* textCache() override { return &text_; }

  /// Changes the surface size (and the Screen's).
  void Resize(int width, int height);
  /// The game's picture of the last drawn frame (the 9:16 part).
  const PixelCanvas& canvas() const { return canvas_; }
  /// The whole surface of the last drawn frame, bars included.
  const PixelCanvas& frame() const { return fit_.fillsWindow(surfaceWidth_, surfaceHeight_) ? canvas_ : frame_; }
  /// Where the picture sits on the surface.
  const PortraitFit& fit() const { return fit_; }

  /// Writes any canvas as a PNG; false with a logged warning on failure.
  static bool SaveCanvasPng(const PixelCanvas& canvas, const std::string& path);

 private:
  PixelCanvas canvas_;
  PixelCanvas frame_;
  PortraitFit fit_;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  TextCache text_;
  SoftwareRasterizer rasterizer_{&text_};
};
