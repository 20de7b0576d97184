#pragma once
// Touch: one finger on the screen as game code reads it (Input::GetTouch).

#include "platform/engine/vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Screen pixels, origin bottom left.
  Vector2 position;
  /// Movement since the previous frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  /// Small id, the lowest free one when the finger went down; kept until it lifts.
  int fingerId = 0;
};
