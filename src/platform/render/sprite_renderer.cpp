/*
 * Turns a visible sprite into one world-space item in the draw list.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/engine/transform.h"
#include "platform/render/draw_list.h"

void SpriteRenderer::Submit(DrawList& list) {
  if (!sprite || color.a <= 0) return;
  Affine2D box;
  box.a = size.x;
  box.d = size.y;
  DrawItem item;
  item.kind = DrawKind::Shape;
  item.space = DrawSpace::World;
  item.layer = sortingOrder;
  item.transform = transform()->localToWorld() * box;
  item.color = color;
  // A raw pointer: some SpriteRef must live until the list is drawn.
  item.sprite = sprite.get();
  list.Add(item);
}
