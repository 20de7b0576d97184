/*
 * Builds pointer events from plain calls and hands them to the current world's InputSystem, which
 * is looked up anew on each call, so no state is kept here. Presses, moves and releases go through
 * Send to be queued for the next input stage, while At passes a time along with the event and
 * Clear drops what still waits.
 */
#include "platform/input/synthetic_input.h"

#include "platform/engine/log.h"
#include "platform/input/input_system.h"

namespace {
InputSystem* System() {
  InputSystem* system = InputSystem::current();
  if (!system) Log::Error("SyntheticInput: no InputSystem in the current world");
  return system;
}
void Send(PointerSource source, PointerAction action, int64_t id, Vector2 position) {
  if (InputSystem* system = System()) system->Queue({source, action, id, position});
}
}  // namespace

void SyntheticInput::Press(Vector2 screen, int finger) { Send(PointerSource::Touch, PointerAction::Press, finger, screen); }
void SyntheticInput::Move(Vector2 screen, int finger) { Send(PointerSource::Touch, PointerAction::Move, finger, screen); }
// The position stays at its default because applying a touch release does not read it; the touch
// ends at its last known place.
void SyntheticInput::Release(int finger) { Send(PointerSource::Touch, PointerAction::Release, finger, {}); }

void SyntheticInput::Tap(Vector2 screen, int finger) {
  // The pointer state applies one press or release per finger per frame,
  // so the release lands on the frame after the press.
  Press(screen, finger);
  Release(finger);
}

void SyntheticInput::MousePress(Vector2 screen, int button) { Send(PointerSource::Mouse, PointerAction::Press, button, screen); }
void SyntheticInput::MouseMove(Vector2 screen) { Send(PointerSource::Mouse, PointerAction::Move, 0, screen); }
void SyntheticInput::MouseRelease(int button) { Send(PointerSource::Mouse, PointerAction::Release, button, {}); }

void SyntheticInput::At(double unscaledTime, const PointerEvent& event) {
  if (InputSystem* system = System()) system->QueueAt(unscaledTime, event);
}

void SyntheticInput::Clear() {
  if (InputSystem* system = System()) system->ClearQueued();
}
