/*
 * Creates the drawing backend asked for by name. Create looks the name up in a table of maker
 * functions and falls back to the software backend when the name is unknown or its maker returns
 * null, so the caller gets a backend in either case. SavePng here is the default for backends that
 * keep no pixels.
 */
#include "platform/render/render_backend.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_window_backend.h"
#include "platform/render/software_render_backend.h"

bool RenderBackend::SavePng(const std::string& path) {
  Log::Warning("Screenshot not saved to " + path + ": the " + std::string(name()) +
               " backend keeps no pixels");
  return false;
}

namespace {
// The backends by name: each entry makes one, or returns null when it
// cannot run here (then the next fallback is tried).
struct BackendEntry {
  std::string_view name;
  std::unique_ptr<RenderBackend> (*make)(int width, int height);
};

const BackendEntry kBackends[] = {
    {"window",
     [](int w, int h) -> std::unique_ptr<RenderBackend> {
       auto window = std::make_unique<SdlWindowBackend>(w, h);
       // A window that failed to open is destroyed on this return, and the null sends Create to
       // its fallback.
       if (!window->isOpen()) return nullptr;
       return window;
     }},
    {"software",
     [](int w, int h) -> std::unique_ptr<RenderBackend> {
       return std::make_unique<SoftwareRenderBackend>(w, h);
     }},
    {"null",
     [](int w, int h) -> std::unique_ptr<RenderBackend> {
       return std::make_unique<NullRenderBackend>(w, h);
     }},
};
}  // namespace

std::unique_ptr<RenderBackend> RenderBackend::Create(std::string_view name, int width, int height) {
  bool known = false;
  for (const BackendEntry& entry : kBackends) {
    if (entry.name != name) continue;
    // Set even if making the backend fails, so that only one of the two warnings is logged.
    known = true;
    if (auto backend = entry.make(width, height)) return backend;
    Log::Warning("Render backend '" + std::string(name) + "' is not available here; drawing offscreen");
  }
  if (!known) Log::Warning("Unknown render backend '" + std::string(name) + "'; drawing offscreen");
  return std::make_unique<SoftwareRenderBackend>(width, height);
}
