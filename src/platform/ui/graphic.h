#pragma once
// Graphic: the base of UI elements that draw (Image, Text).
//
// A graphic needs a RectTransform (added on Awake when missing) and a Canvas
// above it to be drawn. `color` is the element's own colour; the tint is a
// second colour multiplied in at draw time, which Selectables (Button,
// Slider) set for their pressed and disabled looks, so game code that
// recolours an image keeps its colour through presses.

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect.h"

class DrawList;
class RectTransform;

class Graphic : public Component {
 public:
  /// What the canvas layout hands a graphic to draw itself.
  struct DrawContext {
    /// UI local space of the element to screen pixels.
    Affine2D toScreen;
    /// The element's rectangle in its local space.
    Rect rect;
    /// Canvas sorting order and hierarchy index of the element.
    int layer = 0;
    int order = 0;
  };

  Color color = Color::white();
  /// Whether the pointer can hit this element (and so is over the UI on it).
  bool raycastTarget = true;

  void Awake() override;

  /// The element's rectangle (added when missing).
  RectTransform* rectTransform();
  /// The colour actually drawn: color times tint.
  Color drawColor() const;
  /// The multiplier set by a Selectable; white when none.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  /// Appends this element's items; called by the CanvasSystem in the Render stage.
  virtual void Draw(DrawList& list, const DrawContext& context) const = 0;

 private:
  Color tint_ = Color::white();
};
