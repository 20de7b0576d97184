/*
 * Builds pointer events from plain calls and hands them to the current InputSystem, which is
 * looked up for each event. Nothing is applied here: the events wait in the same queues as real
 * input until ProcessInput runs.
 */
#include "platform/input/scripted_input.h"

#include "platform/engine/log.h"
#include "platform/input/input_system.h"

namespace {
InputSystem* System() {
  InputSystem* system = InputSystem::current();
  if (!system) Log::Error("ScriptedInput: no InputSystem in the current world");
  return system;
}
void Send(PointerSource source, PointerAction action, int64_t id, Vector2 position) {
  if (InputSystem* system = System()) system->Queue({source, action, id, position});
}
}  // namespace

void ScriptedInput::Press(Vector2 screen, int finger) { Send(PointerSource::Touch, PointerAction::Press, finger, screen); }
void ScriptedInput::Move(Vector2 screen, int finger) { Send(PointerSource::Touch, PointerAction::Move, finger, screen); }
// The empty position is harmless, since a touch release leaves the finger at its last position.
void ScriptedInput::Release(int finger) { Send(PointerSource::Touch, PointerAction::Release, finger, {}); }

void ScriptedInput::Tap(Vector2 screen, int finger) {
  // The pointer state applies one press or release per finger per frame,
  // so the release lands on the frame after the press.
  Press(screen, finger);
  // Two Taps queued together with the same finger therefore take four frames: down, up, down, up.
  Release(finger);
}

void ScriptedInput::MousePress(Vector2 screen, int button) { Send(PointerSource::Mouse, PointerAction::Press, button, screen); }
// The 0 only fills the id field, which moves do not use.
void ScriptedInput::MouseMove(Vector2 screen) { Send(PointerSource::Mouse, PointerAction::Move, 0, screen); }
void ScriptedInput::MouseRelease(int button) { Send(PointerSource::Mouse, PointerAction::Release, button, {}); }

void ScriptedInput::At(double unscaledTime, const PointerEvent& event) {
  if (InputSystem* system = System()) system->QueueAt(unscaledTime, event);
}

void ScriptedInput::Clear() {
  if (InputSystem* system = System()) system->ClearQueued();
}
