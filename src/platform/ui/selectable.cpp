/*
 * Keeps two flags, pressed and pointer inside, fed by the pointer calls, and derives the state and
 * tint from them. The pointer handlers apply the tint at once, and LateUpdate repeats it so that
 * changes to `interactable` or the colours show without a call.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // A disabled component hears no release, so a press left standing would still show after it is
  // enabled again.
  pressed_ = false;
  pointerInside_ = false;
  if (transition == Transition::ColorTint && targetGraphic) targetGraphic->SetTint(Color::white());
}

void Selectable::LateUpdate() { ApplyTint(); }

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Selectable::State Selectable::currentState() const {
  // Tested first, so turning `interactable` off during a press shows the disabled tint.
  if (!interactable) return State::Disabled;
  if (pressed_ && pointerInside_) return State::Pressed;
  return State::Normal;
}

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint || !targetGraphic) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal:
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too: 0.5 also halves the opacity.
  targetGraphic->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  // pressed_ stays set, so sliding back in before the release shows the pressed tint again.
  pointerInside_ = false;
  ApplyTint();
}
