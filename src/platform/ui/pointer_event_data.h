#pragma once
// PointerEventData: what the EventSystem tells a pointer handler about the
// primary pointer (mouse button 0 or the first touch), in screen pixels.

#include "platform/engine/vector2.h"

struct PointerEventData {
  /// Where the pointer is now.
  Vector2 position;
  /// Where the current press began.
  Vector2 pressPosition;
  /// Movement since the previous frame.
  Vector2 delta;
};
