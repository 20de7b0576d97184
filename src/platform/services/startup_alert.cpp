/*
 * Puts up SDL's modal error box; SDL's zero return becomes true.
 */
#include "platform/services/startup_alert.h"

#include <SDL.h>

bool StartupAlert::Show(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}
