#include "platform/web/browser_page.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

std::string BrowserPage::Origin() {
  const char* origin = emscripten_run_script_string(
      "typeof location !== 'undefined' && /^https?:$/.test(location.protocol) ? location.origin : ''");
  return origin ? origin : "";
}

void BrowserPage::ReportStartFailure(const std::string& message) {
  EM_ASM({
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString($0));
  }, message.c_str());
}

// The page calls these as it is hidden, frozen or closed, and when it comes
// back. The events go through SDL as the browser's own would, so the window
// tells the game at once (see SdlWindowBackend::WatchEvent).
extern "C" EMSCRIPTEN_KEEPALIVE void cannonfall_page_leaving() {
  SDL_Event event{};
  event.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&event);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cannonfall_page_back() {
  SDL_Event event{};
  event.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&event);
}
