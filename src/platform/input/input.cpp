/*
 * Answers static queries by looking up the current InputSystem on every call and reading its
 * pointer or key state. Nothing is cached here, so a change of world shows on the next call.
 * Answers change only when that system's ProcessInput runs.
 */
#include "platform/input/input.h"

#include "platform/input/input_system.h"

namespace {
// The result points into the InputSystem and must not be kept beyond the calling query.
const PointerState* State() {
  InputSystem* system = InputSystem::current();
  return system ? &system->pointer() : nullptr;
}
}  // namespace

bool Input::GetMouseButton(int button) {
  const PointerState* s = State();
  return s && s->held(button);
}

bool Input::GetMouseButtonDown(int button) {
  const PointerState* s = State();
  return s && s->down(button);
}

bool Input::GetMouseButtonUp(int button) {
  const PointerState* s = State();
  return s && s->up(button);
}

Vector3 Input::mousePosition() {
  const PointerState* s = State();
  return s ? Vector3(s->position()) : Vector3{};
}

int Input::touchCount() {
  const PointerState* s = State();
  return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  const PointerState* s = State();
  return s ? s->touch(index) : Touch{};
}

bool Input::GetKeyDown(const std::string& key) {
  InputSystem* system = InputSystem::current();
  return system && system->keys().down(key);
}

bool Input::GetKey(const std::string& key) {
  InputSystem* system = InputSystem::current();
  return system && system->keys().held(key);
}
