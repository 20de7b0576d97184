#pragma once
// RenderBackend: where a frame's sorted DrawList ends up. Backends are
// chosen by name (Create): "window" (SDL window), "software" (offscreen
// surface, no display needed) and "null" (draws nothing; always available).
//
// A backend is owned by the RenderSystem and used on the main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/render_view.h"

class DrawList;
class TextCache;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// The backend's name, as Create knows it.
  virtual std::string_view name() const = 0;
  /// Start of a frame: a window pumps its events here.
  virtual void BeginFrame() {}
  /// Draws the sorted list through the view and presents it.
  virtual void Draw(const DrawList& list, const RenderView& view) = 0;
  /// Writes the last drawn frame as a PNG; false (with a logged warning)
  /// when the backend has no pixels or the file cannot be written.
  virtual bool SavePng(const std::string& path);
  /// Surface size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// False for a backend that will not look at the frame's list (a null
  /// backend of a headless run): the renderers are then not asked for
  /// their items at all.
  virtual bool needsDrawList() const { return true; }
  /// The text rasteriser, for backends that draw text; nullptr otherwise.
  virtual TextCache* textCache() { return nullptr; }
  /// The window asked to close (always false without a window).
  virtual bool quitRequested() const { return false; }
  /// Presenting waits for the display's refresh (vsync), so the frames
  /// need no cap of their own.
  virtual bool presentsAtRefresh() const { return false; }
  /// Switches a window between full screen and its own size; nothing
  /// without a window.
  virtual void ToggleFullscreen() {}

  /// Makes a backend by name ("window", "software", "null") of the given
  /// size; an unknown name, or a window that cannot open, logs a warning
  /// and falls back to "software" (then "null").
  static std::unique_ptr<RenderBackend> Create(std::string_view name, int width = 540, int height = 960);
};
