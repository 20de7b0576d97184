#pragma once
// PointerHandler: a UI component that reacts to the pointer. The
// EventSystem finds the handler on the topmost graphic hit, or on the
// nearest ancestor of it that has one: a press on a button's caption is a
// press on the button. Components mix it in beside their Component base.

#include "platform/ui/pointer_event_data.h"

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// A press began on this handler.
  virtual void OnPointerDown(const PointerEventData&) {}
  /// The press that began on this handler ended (wherever the pointer is).
  virtual void OnPointerUp(const PointerEventData&) {}
  /// The press ended over the handler it began on; after OnPointerUp.
  virtual void OnPointerClick(const PointerEventData&) {}
  /// The pointer of a press that began here moved.
  virtual void OnDrag(const PointerEventData&) {}
  /// A held pointer came over / left this handler.
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
};
