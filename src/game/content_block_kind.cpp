/*
 * Reads the block kinds document into a list whose order matters, since entry 0 is the common
 * block. One helper turns a single entry into a kind, and the public reader compares its name with
 * the kinds kept so far before storing it.
 */
#include "game/content_block_kind.h"

#include "game/content_node.h"

namespace {

// The largest side allowed, 1.2, gives 1.2 x 0.55 = 0.66 at wave scale, just inside the 0.67 cell.
BlockKind ReadKind(const ContentNode& node) {
  node.ExpectOnly({"name", "shape", "cornerRadius", "ringThickness", "size", "shade", "rotation", "collider", "second",
                   "label", "font1", "font2", "font3", "coloring"});
  BlockKind kind;
  kind.name = node.Text("name");
  for (char c : kind.name)
    if (c == ' ' || c == '=' || c == ';') node.Fail("name", "must be one word (no spaces, '=' or ';')");
  // The body is written flat on the kind: shape, cornerRadius, size, shade.
  SpriteLook& body = kind.body;
  // The cast relies on the names standing in the same order as the enumerators; reordering either
  // one silently changes shapes.
  body.shape = static_cast<SpriteShape>(node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}));
  body.cornerRadius = node.Number("cornerRadius", 0, 0.5f, 0.2f);
  body.ringThickness = node.Number("ringThickness", 0.01f, 1, 0.2f);
  // A block must fit its 0.67-unit cell at the wave scale of 0.55.
  body.size = node.Pair("size", 0.2f, 1.2f, Vector2(1, 1));
  // Without a shade the body keeps the gradient colours it was constructed with.
  if (node.Has("shade")) {
    ContentNode shade = node.Member("shade");
    shade.ExpectOnly({"top", "bottom"});
    body.top = shade.Colour("top");
    body.bottom = shade.Colour("bottom");
  }
  kind.rotation = node.Number("rotation", -360, 360, 0);
  // Same order as ColliderShape: box is 0, circle is 1.
  kind.collider = static_cast<BlockKind::ColliderShape>(node.Choice("collider", {"box", "circle"}));
  kind.second = SpriteLook::Read(node.Member("second"), SpriteShape::Glow);
  ContentNode label = node.Member("label");
  label.ExpectOnly({"characterSize", "color"});
  kind.labelCharacterSize = label.Number("characterSize", 0.01f, 1);
  kind.labelColor = label.Colour("color", Color::white());
  kind.font1 = static_cast<int32_t>(node.Whole("font1", 1, 200));
  kind.font2 = static_cast<int32_t>(node.Whole("font2", 1, 200));
  kind.font3 = static_cast<int32_t>(node.Whole("font3", 1, 200));
  kind.coloring = node.Flag("coloring");
  return kind;
}

}  // namespace

std::vector<BlockKind> BlockKind::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"blocks"});
  // Waves draw their rarer kinds from entry 1 on, so there must be one.
  ContentNode list = document.List("blocks", 2, 32);
  std::vector<BlockKind> kinds;
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    BlockKind kind = ReadKind(node);
    // The check runs before the push, so a kind is never compared with itself.
    for (const BlockKind& earlier : kinds)
      if (earlier.name == kind.name) node.Fail("name", "'" + kind.name + "' is used by an earlier block kind");
    kinds.push_back(std::move(kind));
  }
  return kinds;
}
