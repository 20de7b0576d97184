#include "platform/input/input_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/input/sdl_pointer_translator.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace {
/// Colliders on this layer ("Ignore Raycast") never get pointer events.
constexpr int kIgnoreRaycastLayer = 2;

/// The collider under a screen point through the main camera: the nearest
/// to the camera (smallest z) among those under it, the first enabled on a tie.
GameObject* PickWithCamera(Vector2 screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  GameObject* best = nullptr;
  // One list for every press, keeping its room: a tap allocates nothing.
  static std::vector<Collider2D*> under;
  Physics2D::OverlapPointAll(world.xy(), under, ~(1u << kIgnoreRaycastLayer));
  for (Collider2D* collider : under) {
    GameObject* object = collider->gameObject();
    if (!best || object->transform()->position().z < best->transform()->position().z) best = object;
  }
  return best;
}

/// Calls one mouse hook on every active, enabled component of `object`.
void SendToComponents(GameObject* object, const char* hook, void (*call)(Component*)) {
  // Copied first: a hook may add components to its own object. The copies
  // share one list that keeps its capacity (a hook may send again: each
  // call works on its own part of it).
  static std::vector<Ref<Component>> targets;
  // A nested call starts where the outer one ended: if the outer call holds entries 0 to 2, the
  // inner one appends from 3 and cuts back to 3, leaving the outer part intact.
  const size_t first = targets.size();
  for (const auto& c : object->components()) targets.emplace_back(c.get());
  const size_t end = targets.size();
  struct CutBack {
    size_t first;
    ~CutBack() { targets.resize(first); }
  } cutBack{first};
  // Indexes are used because a nested call may grow the vector and move its storage, which would
  // break iterators.
  for (size_t i = first; i < end; ++i) {
    // An earlier hook may have changed this component, so the reference and the active state are
    // tested right before its call, not when the list is built.
    Component* c = targets[i].get();
    if (c && c->isActiveAndEnabled()) World::CallHook(c, hook, call);
  }
}
}  // namespace

InputSystem::InputSystem() : picker_(PickWithCamera) {}

InputSystem* InputSystem::current() {
  return World::HasCurrent() ? World::Current().GetSystem<InputSystem>() : nullptr;
}

void InputSystem::QueueAt(double unscaledTime, const PointerEvent& event) {
  // Keeps timed_ sorted by time. upper_bound inserts after equal times, so with 1, 2, 2 stored a
  // new 2 goes last and events of one moment keep their order.
  auto at = std::upper_bound(timed_.begin(), timed_.end(), unscaledTime,
                             [](double t, const Timed& timed) { return t < timed.time; });
  timed_.insert(at, {unscaledTime, event});
}

void InputSystem::ClearQueued() {
  timed_.clear();
  state_.DropQueued();
}

bool InputSystem::HandleSdlEvent(const SDL_Event& event) {
  // An auto-repeated key-down fails this test, falls through to the pointer translator and is
  // reported as not handled.
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.repeat == 0) {
    std::string name = SDL_GetKeyName(event.key.keysym.sym);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII names.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    QueueKey(name, event.type == SDL_KEYDOWN);
    return true;
  }
  PointerEvent translated;
  if (!SdlPointerTranslator::Translate(event, Screen::width(), Screen::height(), translated)) return false;
  Queue(translated);
  return true;
}

GameObject* InputSystem::mouseTarget() const { return mouseTarget_.get(); }

void InputSystem::ProcessInput() {
  double now = World::Current().time().unscaledTime;
  // Since timed_ is sorted, the scan stops at the first event still in the future. The small
  // tolerance absorbs rounding in summed frame times: 0.1 added eight times gives
  // 0.7999999999999999, yet an event at 0.8 is still due.
  size_t due = 0;
  while (due < timed_.size() && timed_[due].time <= now + 1e-9) state_.Queue(timed_[due++].event);
  timed_.erase(timed_.begin(), timed_.begin() + static_cast<std::ptrdiff_t>(due));

  // Must follow the loop above, so that events due now take effect in this frame rather than the
  // next.
  state_.Advance();
  keys_.Advance();

  // Stays false without an EventSystem, so colliders then receive every press.
  bool caught = false;
  if (EventSystem* events = EventSystem::current()) {
    EventSystem::PointerFrame frame;
    frame.present = state_.hasPosition();
    frame.held = state_.held(0);
    frame.pressed = state_.down(0);
    frame.released = state_.up(0);
    frame.position = state_.position();
    events->Process(frame);
    caught = events->pressCaughtByUI();
  }
  DeliverColliderEvents(caught);
}

void InputSystem::SendMouseDown(GameObject* object) {
  SendToComponents(object, "OnMouseDown", [](Component* c) { c->OnMouseDown(); });
}

void InputSystem::SendMouseExit(GameObject* object) {
  SendToComponents(object, "OnMouseExit", [](Component* c) { c->OnMouseExit(); });
}

void InputSystem::DeliverColliderEvents(bool caughtByUI) {
  Vector2 at = state_.position();
  if (state_.down(0)) {
    if (GameObject* old = mouseTarget_.get()) {
      // Cleared before the hook runs, so an OnMouseExit that asks for mouseTarget() no longer
      // finds this object.
      mouseTarget_ = nullptr;
      SendMouseExit(old);
    }
    GameObject* hit = (!caughtByUI && picker_) ? picker_(at) : nullptr;
    if (hit) {
      mouseTarget_ = hit;
      SendMouseDown(hit);
    }
  } else if (state_.held(0)) {
    if (GameObject* target = mouseTarget_.get()) {
      // Only a new press sets a target, so a pointer that leaves and comes back while held gets no
      // second OnMouseDown.
      GameObject* under = picker_ ? picker_(at) : nullptr;
      if (under != target) {
        mouseTarget_ = nullptr;
        SendMouseExit(target);
      }
    }
  }
  // On the release frame button 0 is neither down nor held, so the exit is sent from here, without
  // picking, wherever the pointer is.
  if (state_.up(0)) {
    if (GameObject* target = mouseTarget_.get()) {
      mouseTarget_ = nullptr;
      SendMouseExit(target);
    }
  }
}
