#pragma once
// InputSystem: the input stage of the frame.
//
// ProcessInput (1) moves due timed events into the pointer state and
// advances it, (2) hands the primary pointer to the UI's EventSystem
// (raycast, pointer-over-UI, buttons), then (3) delivers the mouse events
// to colliders: when a press begins and the UI did not catch it, the
// object whose Collider2D is under the pointer gets OnMouseDown on its
// active, enabled components; it gets OnMouseExit when the held pointer
// leaves its collider or is released. Sliding onto another collider
// starts nothing there.
//
// Owned by the World (world.AddSystem<InputSystem>()); main thread only.
// The window backend feeds SDL events through HandleSdlEvent.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/input/pointer_event.h"
#include "platform/input/key_state.h"
#include "platform/input/pointer_state.h"

union SDL_Event;
class GameObject;

class InputSystem : public FrameSystem {
 public:
  /// Finds the object whose collider is under a screen point, or nullptr.
  using ColliderPicker = std::function<GameObject*(Vector2 screenPoint)>;

  /// Uses the main camera and Physics2D::OverlapPoint to pick colliders.
  InputSystem();

  /// The current world's InputSystem, or nullptr.
  static InputSystem* current();

  void ProcessInput() override;

  /// Queues a raw event for the next input stage.
  void Queue(const PointerEvent& event) { state_.Queue(event); }
  /// Queues an event for the input stage at which unscaled time reaches `unscaledTime`.
  void QueueAt(double unscaledTime, const PointerEvent& event);
  /// Drops queued and timed events.
  void ClearQueued();
  /// Translates an SDL mouse or touch event and queues it; false for other events.
  bool HandleSdlEvent(const SDL_Event& event);

  /// Replaces how colliders under the pointer are found (tests use a fake).
  void SetColliderPicker(ColliderPicker picker) { picker_ = std::move(picker); }

  /// Queues a key going down or up (named in lower case, e.g. "delete").
  void QueueKey(const std::string& key, bool down) { keys_.Queue(key, down); }
  /// This frame's keys.
  const KeyState& keys() const { return keys_; }

  /// This frame's pointer state.
  const PointerState& pointer() const { return state_; }
  /// The object that got OnMouseDown and not yet OnMouseExit, or nullptr.
  GameObject* mouseTarget() const;

 private:
  struct Timed {
    double time;
    PointerEvent event;
  };
  void DeliverColliderEvents(bool caughtByUI);
  static void SendMouseDown(GameObject* object);
  static void SendMouseExit(GameObject* object);

  PointerState state_;
  KeyState keys_;
  std::vector<Timed> timed_;
  ColliderPicker picker_;
  Ref<GameObject> mouseTarget_;
};
