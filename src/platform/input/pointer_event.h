#pragma once
// PointerEvent: one raw pointer event (from SDL or a script) waiting to be
// applied to the PointerState at the next input stage.

#include <cstdint>

#include "platform/engine/vector2.h"

enum class PointerSource : uint8_t { Mouse, Touch };
enum class PointerAction : uint8_t { Press, Move, Release };

struct PointerEvent {
  PointerSource source = PointerSource::Touch;
  PointerAction action = PointerAction::Press;
  /// Mouse: the button (0 left, 1 right, 2 middle; ignored for moves).
  /// Touch: the device's finger id.
  int64_t id = 0;
  /// Screen pixels, origin bottom left (ignored for a mouse release).
  Vector2 position;
};
