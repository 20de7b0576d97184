#pragma once
// Button: raises onClick when a press that began on it ends over it, as
// mobile UIs do. Presses on a non-interactable button do nothing.

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

class Button : public Behaviour<Button, Selectable> {
 public:
  /// Raised on the main thread during the input stage of the frame.
  Event<> onClick;

  void OnPointerClick(const PointerEventData&) override { Press(); }
  /// Clicks as if pressed and released over it (tests, keyboard shortcuts);
  /// does nothing when not interactable.
  void Press() {
    if (IsInteractable()) onClick.Invoke();
  }
};
