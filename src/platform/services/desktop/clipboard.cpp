/*
 * Moves text between the program and SDL's clipboard, checking first that SDL's video subsystem
 * runs.
 */
#include "platform/services/desktop/clipboard.h"

#include <SDL.h>

bool Clipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string Clipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  // SDL allocated this buffer, so SDL_free must release it, after the copy is made.
  SDL_free(text);
  return result;
}
