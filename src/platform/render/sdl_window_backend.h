#pragma once
// SdlWindowBackend: the desktop window (540x960 by default, resizable; the
// game keeps its 9:16 picture inside it, see portrait_fit.h).
// Frames are rasterised in software at the window's size. On a machine
// with a graphics device they are presented through a streaming texture on
// an accelerated SDL renderer (else SDL's software renderer); without one
// the only OpenGL would be a CPU driver, so the frame is copied straight to
// the window's own surface and no renderer is made (setting
// SDL_RENDER_DRIVER asks for a renderer all the same). The window's size is
// the Screen size (updated on every resize).
//
// BeginFrame pumps the SDL event queue: resize and close are handled here,
// and every event is passed to the handler the input layer registers. The
// handler receives SDL's own event type, forward-declared so this header
// needs no SDL include; only code inside src/platform includes SDL to read it.
// Frame pacing is the RealClock's job, not the window's (no vsync wait).

#include <functional>
#include <memory>

#include "platform/render/pixel_canvas.h"
#include "platform/render/render_backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/portrait_fit.h"
#include "platform/render/text_cache.h"

union SDL_Event;

class SdlWindowBackend : public RenderBackend {
 public:
  /// Called for every SDL event pumped; main thread, during BeginFrame.
  using EventHandler = std::function<void(const SDL_Event&)>;

  SdlWindowBackend(int width = 540, int height = 960, const char* title = "Cannonfall");
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  /// Whether the window opened; a backend that failed draws nothing.
  bool isOpen() const;
  /// Whether the SDL renderer is hardware accelerated.
  bool isAccelerated() const;
  /// Whether frames go to the window's own surface (no SDL renderer).
  bool presentsThroughSurface() const;

  std::string_view name() const override { return "window"; }
  void BeginFrame() override;
  void Draw(const DrawList& list, const RenderView& view) override;
  /// Reads the window's pixels back and writes them as a PNG.
  bool SavePng(const std::string& path) override;
  int width() const override { return canvas_.width(); }
  int height() const override { return canvas_.height(); }
  TextCache* textCache() override { return &text_; }
  bool quitRequested() const override { return quitRequested_; }
  bool presentsAtRefresh() const override;
  void ToggleFullscreen() override;

  /// Replaces the event handler (one at a time; empty removes it).
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  /// Called with false when the window leaves the foreground (loses focus, is
  /// minimised or hidden, or the app is ending) and true when it comes back;
  /// once per change. A hidden page or an ending app is told at once, not at
  /// the next frame (the browser may give it none).
  using ForegroundHandler = std::function<void(bool foreground)>;
  void SetForegroundHandler(ForegroundHandler handler) { foregroundHandler_ = std::move(handler); }
  /// Drains the SDL event queue now (BeginFrame calls it).
  void PumpEvents();
  /// The last frame as rasterised, before it went to the window.
  const PixelCanvas& canvas() const { return canvas_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PixelCanvas canvas_;
  TextCache text_;
  ForegroundHandler foregroundHandler_;
  bool foreground_ = true;
  SoftwareRasterizer rasterizer_{&text_};
  EventHandler handler_;
  bool quitRequested_ = false;
  PortraitFit fit_ = PortraitFit::Of(540, 960);

  static int WatchEvent(void* self, SDL_Event* event);
  void SetForeground(bool foreground);
  /// Shrinks a requested window size that does not fit the display.
  static void FitToDisplay(int& width, int& height);
  /// Bars, then the picture in its rectangle, on the back buffer.
  void PresentFrame();
  /// Bars and picture copied to the window's surface, then shown.
  void PresentToSurface();
  bool SaveSurfacePng(const std::string& path);
  /// The window's drawable size in pixels.
  void OutputSize(int& width, int& height) const;
};
