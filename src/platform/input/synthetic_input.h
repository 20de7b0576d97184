#pragma once
// SyntheticInput: presses, moves and releases fed through the same pointer
// state as SDL's events, made by a program rather than a device: the
// autoplay bot plays through it and tests drive the game with it. Acts on
// the current world's InputSystem (logs an error and does nothing without
// one).
// Events queued now are applied at the next input stage, one press or
// release per finger per frame (see pointer_state.h); timed events wait
// until the unscaled time reaches their moment.

#include <cstdint>

#include "platform/engine/vector2.h"
#include "platform/input/pointer_event.h"

class SyntheticInput {
 public:
  /// A finger goes down at `screen` (pixels, origin bottom left).
  static void Press(Vector2 screen, int finger = 0);
  static void Move(Vector2 screen, int finger = 0);
  /// The finger lifts where it is.
  static void Release(int finger = 0);
  /// Press now and release one frame later.
  static void Tap(Vector2 screen, int finger = 0);

  /// The same with the mouse (no touches), e.g. for desktop-only paths.
  static void MousePress(Vector2 screen, int button = 0);
  static void MouseMove(Vector2 screen);
  static void MouseRelease(int button = 0);

  /// Queues `event` for the first input stage at which Time::unscaledTime()
  /// has reached `unscaledTime`; events of one moment keep their order.
  static void At(double unscaledTime, const PointerEvent& event);
  /// Drops every queued and timed event that has not been applied.
  static void Clear();
};
