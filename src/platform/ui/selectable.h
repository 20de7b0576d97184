#pragma once
// Selectable: the base of interactive UI elements (Button, Slider). It
// tints its target graphic for its state each frame in LateUpdate: normal,
// pressed (a press began on it and the pointer is over it) or disabled
// (`interactable` off). The tint multiplies the graphic's own colour.

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/ui/pointer_handler.h"

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Pressed, Disabled };

  /// The tints of the three states: white, light grey when pressed, light
  /// grey at half opacity when disabled.
  struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor = Color::FromBytes(200, 200, 200, 255);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    /// Multiplies every tint (channels are not clamped before drawing).
    float colorMultiplier = 1;
  };

  /// Off: presses are still caught by the UI but do nothing, and the
  /// disabled tint shows.
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  /// The graphic to tint; the object's own Graphic when left empty at Awake.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// The state shown now.
  State currentState() const;
  /// Interactable and active: whether presses act.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;

 protected:
  /// Applies the tint of the current state at once.
  void ApplyTint();

 private:
  bool pressed_ = false;
  bool pointerInside_ = false;
};
