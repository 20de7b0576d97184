#include "platform/render/text_mesh.h"

#include "platform/engine/transform.h"

namespace {
// What a font size of 0 stands for (the usual default of text labels).
constexpr int kDefaultFontSize = 13;
}  // namespace

float TextMesh::worldGlyphHeight() const {
  float local = characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) / 10.0f;
  return local * transform()->lossyScale().y;
}

void TextMesh::Submit(DrawList& list) {
  if (text.empty() || color.a <= 0) return;
  DrawItem item;
  item.kind = DrawKind::Text;
  item.space = DrawSpace::World;
  item.layer = sortingOrder;
  // The box is the object's unit square: a centred label sits on the
  // object's position; left and right alignment start or end there.
  Affine2D at = transform()->localToWorld();
  if (alignment != TextAlign::Center) {
    // A zero-width box makes Left/Right align at the anchor itself.
    at.a = at.b = 0;
  }
  item.transform = at;
  item.color = color;
  item.text = text;
  item.fontSize = worldGlyphHeight();
  item.align = alignment;
  list.Add(item);
}
