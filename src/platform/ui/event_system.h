#pragma once
// EventSystem: routes the primary pointer to the UI.
//
// Once per frame, in the input stage, the InputSystem hands it the pointer
// (Process). It raycasts the canvases: the topmost raycast-target graphic
// under the pointer makes the pointer "over the UI". A press that begins
// over the UI is caught by it: the handler on the hit graphic or its
// nearest ancestor (a Button, a Slider) gets OnPointerDown, and a graphic
// without one (a full-screen image) swallows the press; either way nothing
// under it (neither buttons nor colliders) sees it. A release sends
// OnPointerUp to the pressed handler and OnPointerClick when the pointer is
// still over it. Owned by the CanvasSystem; main thread only.

#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/ui/pointer_event_data.h"

class CanvasSystem;
class Component;
class Graphic;
class PointerHandler;

class EventSystem {
 public:
  /// The primary pointer for one frame.
  struct PointerFrame {
    /// A pointer position exists (a mouse, or a touch that is or was down).
    bool present = false;
    /// Held now.
    bool held = false;
    /// The press began this frame.
    bool pressed = false;
    /// The press ended this frame.
    bool released = false;
    /// Screen pixels, origin bottom left.
    Vector2 position;
  };

  explicit EventSystem(CanvasSystem& canvases) : canvases_(canvases) {}

  /// The event system of the current world's CanvasSystem, or nullptr.
  static EventSystem* current();
  /// Whether the pointer was over a raycast-target graphic of an active
  /// canvas at this frame's input stage; false without a CanvasSystem.
  static bool IsPointerOverUI();

  /// Runs one frame of pointer routing (called by the InputSystem).
  void Process(const PointerFrame& frame);

  /// This frame's answer of IsPointerOverUI.
  bool pointerOverUI() const { return overUI_; }
  /// The press that began this frame landed on the UI.
  bool pressCaughtByUI() const { return pressCaught_; }
  /// The topmost graphic under the pointer this frame, or nullptr.
  Graphic* hoveredGraphic() const;
  /// The component that received the current press, or nullptr.
  Component* pressTarget() const;

 private:
  /// The pointer handler on `graphic` or its nearest ancestor, as a component.
  static Component* HandlerFor(Graphic* graphic);

  CanvasSystem& canvases_;
  bool overUI_ = false;
  bool pressCaught_ = false;
  Ref<Graphic> hovered_;
  Ref<Component> pressTarget_;
  Ref<Component> inside_;
  PointerEventData data_;
  Vector2 lastPosition_;
  bool pressing_ = false;
};
