#include "platform/render/sdl_window_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/resident_memory.h"
#include "platform/render/portrait_fit.h"
#include "platform/engine/screen.h"

namespace {

// Taken while the program's statics are set up, before main: the start the
// first frame is measured from.
const std::chrono::steady_clock::time_point gProgramStart = std::chrono::steady_clock::now();

// Whether this machine has a graphics device of its own (a DRM render node
// or card). Without one the only OpenGL is a CPU driver, which costs tens of
// megabytes and tens of milliseconds to load and only copies our frame.
bool HasGraphicsDevice() {
  for (const char* node : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1"})
    if (SDL_RWops* probe = SDL_RWFromFile(node, "rb")) {
      SDL_RWclose(probe);
      return true;
    }
  return false;
}

// The frame goes straight to the window's own surface unless the machine
// can accelerate the copy, or the user picked a renderer (SDL_RENDER_DRIVER).
bool PresentThroughWindowSurface() {
#ifdef __EMSCRIPTEN__
  // The page's surface is its CSS size; only a renderer draws the canvas at
  // the screen's own pixels.
  return false;
#endif
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && *driver) return false;
  return !HasGraphicsDevice();
}

}  // namespace

struct SdlWindowBackend::Impl {
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  /// Null when the frame is presented through the window's surface.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  bool accelerated = false;
  bool watching = false;
  bool vsync = false;
  bool fullscreen = false;
  bool shownOnce = false;

  // The streaming texture the software frame is uploaded to; remade when
  // the window's size changes.
  bool EnsureTexture(int width, int height) {
    if (texture && textureWidth == width && textureHeight == height) return true;
    if (texture) SDL_DestroyTexture(texture);
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // A failed creation records size 0 and leaves the pointer null, so the next frame tries again.
    textureWidth = texture ? width : 0;
    textureHeight = texture ? height : 0;
    if (!texture) Log::Warning(std::string("Window frame texture not created: ") + SDL_GetError());
    return texture != nullptr;
  }
};

SdlWindowBackend::SdlWindowBackend(int width, int height, const char* title)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Window not opened: ") + SDL_GetError());
    return;
  }
  m.videoStarted = true;
  FitToDisplay(width, height);
  // High-DPI: the frame is drawn at the screen's own pixels (a phone's
  // canvas at its CSS size times the pixel ratio), not stretched from fewer.
  m.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    Log::Warning(std::string("Window not opened: ") + SDL_GetError());
    return;
  }
  // SDL would back the window's surface with a renderer of its own where it
  // can; the point is not to load one. A renderer presents at the
  // display's refresh where the driver can; the game's clock caps the
  // frames where it cannot (the window's surface never waits for it).
  const bool throughSurface = PresentThroughWindowSurface() &&
                              SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") &&
                              SDL_GetWindowSurface(m.window);
  if (!throughSurface) {
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) {
      Log::Warning(std::string("Window has no renderer: ") + SDL_GetError());
      SDL_DestroyWindow(m.window);
      m.window = nullptr;
      return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
      m.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
      m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
  }
  SDL_AddEventWatch(&SdlWindowBackend::WatchEvent, this);
  m.watching = true;
  int w = width, h = height;
  OutputSize(w, h);
  const PortraitFit fit = PortraitFit::Of(w, h);
  canvas_.Resize(fit.width, fit.height);
  canvas_.Clear(Color::black());
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(m.window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = Screen::dpi();
  Screen::Set(fit.width, fit.height, dpi);
}

void SdlWindowBackend::FitToDisplay(int& width, int& height) {
  // The usable part of the first display, less a margin for the window's
  // frame; a window larger than that opens as the largest 9:16 that fits.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  constexpr int kFrameMargin = 64;
  const int maxWidth = std::max(usable.w - kFrameMargin, 1);
  const int maxHeight = std::max(usable.h - kFrameMargin, 1);
  if (width <= maxWidth && height <= maxHeight) return;
  // For example, 540x960 on a usable area of 1366x728 has limits of 1302x664: the height is too
  // large, so the fit is sought within 540x664. Taking the smaller value per side keeps the window
  // from growing past the request.
  const PortraitFit fit = PortraitFit::Within(std::min(width, maxWidth), std::min(height, maxHeight));
  width = fit.width;
  height = fit.height;
}

SdlWindowBackend::~SdlWindowBackend() {
  Impl& m = *impl_;
  if (m.watching) SDL_DelEventWatch(&SdlWindowBackend::WatchEvent, this);
  if (m.texture) SDL_DestroyTexture(m.texture);
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::isOpen() const { return impl_->window != nullptr; }
bool SdlWindowBackend::isAccelerated() const { return impl_->accelerated; }
bool SdlWindowBackend::presentsAtRefresh() const { return impl_->vsync; }

void SdlWindowBackend::ToggleFullscreen() {
  Impl& m = *impl_;
  if (!m.window) return;
  const bool full = !m.fullscreen;
  if (SDL_SetWindowFullscreen(m.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Full screen not switched: ") + SDL_GetError());
    return;
  }
  m.fullscreen = full;
}

bool SdlWindowBackend::presentsThroughSurface() const { return impl_->window && !impl_->renderer; }

void SdlWindowBackend::OutputSize(int& width, int& height) const {
  const Impl& m = *impl_;
  if (m.renderer) SDL_GetRendererOutputSize(m.renderer, &width, &height);
  else if (m.window) SDL_GetWindowSizeInPixels(m.window, &width, &height);
}

void SdlWindowBackend::BeginFrame() { PumpEvents(); }

// A page being hidden or closed gets no further frame to save in: the
// browser stops the frames of a hidden page and ends a closed one after its
// event. These events are handled as they are raised, inside the browser's
// own event, not when the next frame reads the queue.
int SdlWindowBackend::WatchEvent(void* self, SDL_Event* event) {
  auto* window = static_cast<SdlWindowBackend*>(self);
  const bool leaving = event->type == SDL_APP_TERMINATING || event->type == SDL_APP_WILLENTERBACKGROUND ||
                       (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN);
  if (leaving) window->SetForeground(false);
  return 1;
}

void SdlWindowBackend::SetForeground(bool foreground) {
  if (foreground == foreground_) return;
  foreground_ = foreground;
  if (foregroundHandler_) foregroundHandler_(foreground);
}

void SdlWindowBackend::PumpEvents() {
  if (!isOpen()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quitRequested_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      int w = event.window.data1, h = event.window.data2;
      OutputSize(w, h);
      if (w > 0 && h > 0) {
        const PortraitFit fit = PortraitFit::Of(w, h);
        Screen::Set(fit.width, fit.height, Screen::dpi());
      }
    }
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: SetForeground(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetForeground(true); break;
        default: break;
      }
    }
    if (event.type == SDL_APP_DIDENTERFOREGROUND) SetForeground(true);
    if (handler_) handler_(event);
  }
}

void SdlWindowBackend::Draw(const DrawList& list, const RenderView& view) {
  Impl& m = *impl_;
  if (!isOpen()) return;
  int w = canvas_.width(), h = canvas_.height();
  OutputSize(w, h);
  if (w <= 0 || h <= 0) return;  // minimised
  const PortraitFit fit = PortraitFit::Of(w, h);
  if (fit.width != canvas_.width() || fit.height != canvas_.height()) {
    canvas_.Resize(fit.width, fit.height);
    Screen::Set(fit.width, fit.height, Screen::dpi());
  }
  fit_ = fit;
  rasterizer_.Draw(list, view, canvas_);
  if (!m.renderer) {
    PresentToSurface();
  } else {
    if (!m.EnsureTexture(fit.width, fit.height)) return;
    SDL_UpdateTexture(m.texture, nullptr, canvas_.pixels(), canvas_.pitch());
    PresentFrame();
    SDL_RenderPresent(m.renderer);
  }
  if (!m.shownOnce) {
    // How long a player looks at an empty screen, and what the window costs.
    m.shownOnce = true;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gProgramStart).count();
    char line[160];
    std::snprintf(line, sizeof line, "First frame shown %.1f ms after start (%s, %.1f MB resident)", ms,
                  m.renderer ? "renderer" : "window surface", ResidentMemory::Megabytes());
    Log::Info(line);
  }
}

void SdlWindowBackend::PresentFrame() {
  Impl& m = *impl_;
  const Color bar = PortraitFit::kBarColor;
  SDL_SetRenderDrawColor(m.renderer, static_cast<Uint8>(bar.r * 255), static_cast<Uint8>(bar.g * 255),
                         static_cast<Uint8>(bar.b * 255), 255);
  // The clear covers the whole output and the copy only the fitted rectangle, so what remains of
  // the clear forms the bars.
  SDL_RenderClear(m.renderer);
  const SDL_Rect target{fit_.x, fit_.y, fit_.width, fit_.height};
  SDL_RenderCopy(m.renderer, m.texture, nullptr, &target);
}

void SdlWindowBackend::PresentToSurface() {
  Impl& m = *impl_;
  // The surface is remade by SDL when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(m.window);
  if (!surface) return;
  const Color bar = PortraitFit::kBarColor;
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, static_cast<Uint8>(bar.r * 255), static_cast<Uint8>(bar.g * 255),
                          static_cast<Uint8>(bar.b * 255)));
  const int width = std::min(canvas_.width(), surface->w - fit_.x);
  const int height = std::min(canvas_.height(), surface->h - fit_.y);
  if (width > 0 && height > 0 && SDL_LockSurface(surface) == 0) {
    auto* target = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(fit_.y) * surface->pitch +
                   static_cast<size_t>(fit_.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, canvas_.pixels(), canvas_.pitch(),
                      surface->format->format, target, surface->pitch);
    SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurface(m.window);
}

bool SdlWindowBackend::SavePng(const std::string& path) {
  Impl& m = *impl_;
  if (isOpen() && !m.renderer) return SaveSurfacePng(path);
  if (!isOpen() || !m.texture) return RenderBackend::SavePng(path);
  // After a present the back buffer is undefined, so the last frame is
  // copied to it again and read from there.
  PresentFrame();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Warning("Screenshot not saved to " + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                 surface->pitch) == 0;
  if (ok) {
    // Some renderers read back alpha 0; a screenshot is opaque.
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
  }
  if (!ok) {
    Log::Warning("Screenshot not saved to " + path + ": " + SDL_GetError());
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Warning("Screenshot not saved to " + path + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  return ok;
}

bool SdlWindowBackend::SaveSurfacePng(const std::string& path) {
  SDL_Surface* window = SDL_GetWindowSurface(impl_->window);
  SDL_Surface* surface = window ? SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (!surface) {
    Log::Warning("Screenshot not saved to " + path + ": " + SDL_GetError());
    return false;
  }
  // The window's surface has no alpha of its own; a screenshot is opaque.
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] |= 0xFF000000u;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Warning("Screenshot not saved to " + path + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}
