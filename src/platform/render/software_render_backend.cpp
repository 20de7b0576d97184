/*
 * Renders frames in memory and writes them out as PNG files. Resize fits the picture into the
 * surface and sizes the buffers; the constructor calls it, so Draw always has a canvas. Draw
 * rasterises into that canvas and, when bars show, copies the picture into the larger frame.
 */
#include "platform/render/software_render_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height) { Resize(width, height); }

void SoftwareRenderBackend::Resize(int width, int height) {
  // Sides below 1 become 1: a request for 0 x -5 gives a 1 x 1 surface.
  surfaceWidth_ = std::max(width, 1);
  surfaceHeight_ = std::max(height, 1);
  fit_ = PortraitFit::Of(surfaceWidth_, surfaceHeight_);
  canvas_.Resize(fit_.width, fit_.height);
  // Without bars frame_ is left as it was, stale size included, because frame() then returns
  // canvas_.
  if (!fit_.fillsWindow(surfaceWidth_, surfaceHeight_)) {
    frame_.Resize(surfaceWidth_, surfaceHeight_);
    frame_.Clear(PortraitFit::kBarColor);
  }
  // Screen gets the picture's size, not the surface's; the dpi is passed back unchanged.
  Screen::Set(canvas_.width(), canvas_.height(), Screen::dpi());
}

void SoftwareRenderBackend::Draw(const DrawList& list, const RenderView& view) {
  rasterizer_.Draw(list, view, canvas_);
  if (fit_.fillsWindow(surfaceWidth_, surfaceHeight_)) return;
  // The bars never change; only the picture is copied in.
  for (int y = 0; y < canvas_.height(); ++y)
    std::memcpy(frame_.row(fit_.y + y) + fit_.x, canvas_.pixels() + static_cast<size_t>(y) * canvas_.width(),
                static_cast<size_t>(canvas_.pitch()));
}

bool SoftwareRenderBackend::SavePng(const std::string& path) { return SaveCanvasPng(frame(), path); }

bool SoftwareRenderBackend::SaveCanvasPng(const PixelCanvas& canvas, const std::string& path) {
  if (canvas.width() <= 0 || canvas.height() <= 0) {
    Log::Warning("Screenshot not saved to " + path + ": nothing has been drawn");
    return false;
  }
  // The surface borrows the canvas's pixels; PNG writing only reads them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(canvas.pixels()), canvas.width(),
                                         canvas.height(), 32, canvas.pitch(), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Warning("Screenshot not saved to " + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Warning("Screenshot not saved to " + path + ": " + IMG_GetError());
  // Frees only the surface; the borrowed pixels stay with the canvas.
  SDL_FreeSurface(surface);
  return ok;
}
