#pragma once
// Image: a sprite (or a plain box without one) stretched over the element's
// rectangle. A Filled image shows only `fillAmount` of itself, cut
// horizontally, vertically or as a clock hand (Radial360) from `fillOrigin`.

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

class Image : public Behaviour<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };

  /// The picture; none draws a plain box in `color`.
  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 top, 1 the opposite side.
  int fillOrigin = 0;

  /// The shown fraction of a Filled image, within 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Clamps to 0..1; NaN is kept as given: it reads back as NaN and draws nothing.
  void SetFillAmount(float amount);

  void Draw(DrawList& list, const DrawContext& context) const override;

 private:
  float fillAmount_ = 1;
};
