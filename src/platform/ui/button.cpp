/*
 * Raises the click event only while the button is interactable.
 */
#include "platform/ui/button.h"

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}
