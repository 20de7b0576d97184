#pragma once
// SdlPointerTranslator: SDL mouse and touch events to PointerEvents in
// screen pixels with the origin at the bottom left. Mouse events that SDL
// synthesises from touches are skipped (the touches themselves count).
// SDL headers stay inside the .cpp.

#include "platform/input/pointer_event.h"

union SDL_Event;

class SdlPointerTranslator {
 public:
  /// Fills `out` and returns true for a pointer event; false otherwise.
  /// `screenWidth`/`screenHeight` are the pixel size the game draws at.
  static bool Translate(const SDL_Event& event, int screenWidth, int screenHeight, PointerEvent& out);
};
