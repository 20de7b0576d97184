#include "platform/render/software_render_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height) { Resize(width, height); }

void SoftwareRenderBackend::Resize(int width, int height) {
  canvas_.Resize(width, height);
  Screen::Set(canvas_.width(), canvas_.height(), Screen::dpi());
}

void SoftwareRenderBackend::Draw(const DrawList& list, const RenderView& view) {
  rasterizer_.Draw(list, view, canvas_);
}

bool SoftwareRenderBackend::SavePng(const std::string& path) { return SaveCanvasPng(canvas_, path); }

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
  SDL_FreeSurface(surface);
  return ok;
}
