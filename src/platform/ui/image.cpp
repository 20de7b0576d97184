/*
 * Turns the image's settings into a single screen-space draw item, or into none when nothing would
 * show.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/engine/mathf.h"

void Image::SetFillAmount(float amount) {
  // NaN fails both comparisons and is kept, so a 0/0 fraction reads back as NaN.
  fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

void Image::Draw(DrawList& list, const DrawContext& context) const {
  Color c = drawColor();
  if (c.a <= 0 || context.rect.width == 0 || context.rect.height == 0) return;
  bool filled = type == Type::Filled && fillMethod != FillMethod::None;
  if (filled && !(fillAmount_ > 0)) return;  // empty, or NaN
  DrawItem item;
  item.kind = DrawKind::Shape;
  item.space = DrawSpace::Screen;
  item.layer = context.layer;
  item.order = context.order;
  // Stretches a unit square centred on the origin over the rectangle: {0, 0, 100, 20} gives scales
  // 100 and 20 and a shift to (50, 10).
  Affine2D box;
  box.a = context.rect.width;
  box.d = context.rect.height;
  Vector2 centre = context.rect.center();
  box.tx = centre.x;
  box.ty = centre.y;
  item.transform = context.toScreen * box;
  item.color = c;
  item.sprite = sprite.get();
  // A Simple image ignores its fill settings and is drawn whole, whatever fraction was set
  // earlier.
  item.fill = filled ? fillMethod : FillMethod::None;
  item.fillAmount = filled ? fillAmount_ : 1;
  item.fillOrigin = fillOrigin;
  list.Add(item);
}
