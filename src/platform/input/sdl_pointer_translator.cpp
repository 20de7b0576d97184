/*
 * Converts one SDL event into a PointerEvent and keeps no state between calls. Translate sorts
 * events by type, maps the button or finger id, and sends the position through PortraitFit, which
 * accounts for the bars around the picture. Mouse events arrive in window coordinates and touches
 * as fractions of the window, hence two helpers that end in the same mapping. When Translate
 * returns false, the output has not been written.
 */
#include "platform/input/sdl_pointer_translator.h"

#include <SDL2/SDL.h>

#include "platform/render/portrait_fit.h"

namespace {
/// Window coordinates (origin top left) to screen pixels (origin bottom left).
Vector2 FromWindow(uint32_t windowId, int x, int y, int screenWidth, int screenHeight) {
  // The screen size stands in when the window id is unknown. SDL_GetWindowSize uses the same units
  // as mouse coordinates, which may differ from pixels on high-density displays.
  int windowWidth = screenWidth, windowHeight = screenHeight;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  // A window without area has no usable mapping, so the point becomes the origin.
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  // The game's 9:16 picture sits inside the window (bars around it).
  return PortraitFit::Of(windowWidth, windowHeight)
      .ToScreen(static_cast<float>(x), static_cast<float>(y), screenWidth, screenHeight);
}

// Scales the fractions to window units first: u = 0.5 in a window 800 wide gives x = 400.
Vector2 FromWindowNormalised(uint32_t windowId, float u, float v, int screenWidth, int screenHeight) {
  int windowWidth = screenWidth, windowHeight = screenHeight;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  return PortraitFit::Of(windowWidth, windowHeight)
      .ToScreen(u * static_cast<float>(windowWidth), v * static_cast<float>(windowHeight), screenWidth, screenHeight);
}

// SDL numbers the buttons left, middle, right, while the game uses left, right, middle, so the
// values are mapped by name and not by subtracting one. Other buttons are rejected.
bool MouseButton(uint8_t sdlButton, int64_t& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = 0; return true;
    case SDL_BUTTON_RIGHT: out = 1; return true;
    case SDL_BUTTON_MIDDLE: out = 2; return true;
    default: return false;
  }
}
}  // namespace

bool SdlPointerTranslator::Translate(const SDL_Event& e, int screenWidth, int screenHeight, PointerEvent& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the touch itself is handled
      if (!MouseButton(e.button.button, out.id)) return false;
      out.source = PointerSource::Mouse;
      out.action = e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release;
      out.position = FromWindow(e.button.windowID, e.button.x, e.button.y, screenWidth, screenHeight);
      return true;
    case SDL_MOUSEMOTION:
      // Without this test a finger drag would count twice, as a touch and as a mouse move.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.source = PointerSource::Mouse;
      out.action = PointerAction::Move;
      // Moves belong to no button; setting 0 keeps an old value in the output from leaking
      // through.
      out.id = 0;
      out.position = FromWindow(e.motion.windowID, e.motion.x, e.motion.y, screenWidth, screenHeight);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      out.source = PointerSource::Touch;
      out.action = e.type == SDL_FINGERDOWN ? PointerAction::Press
                   : e.type == SDL_FINGERUP ? PointerAction::Release
                                            : PointerAction::Move;
      // The raw device id is passed on; PointerState assigns the small finger ids that game code
      // sees.
      out.id = static_cast<int64_t>(e.tfinger.fingerId);
      // Finger coordinates are normalised to the window, top left origin.
      out.position = FromWindowNormalised(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, screenWidth, screenHeight);
      return true;
    default:
      return false;
  }
}
