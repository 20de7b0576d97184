/*
 * Reads a sprite description from content and builds the Sprite from it. Read starts from the
 * struct's defaults and replaces what the node supplies; MakeSprite then copies the shape and
 * gradient into a new shared Sprite.
 */
#include "game/content_sprite_look.h"

#include <memory>

#include "game/content_node.h"

SpriteLook SpriteLook::Read(const ContentNode& node, SpriteShape defaultShape) {
  node.ExpectOnly({"shape", "cornerRadius", "ringThickness", "size", "color", "shade", "above"});
  SpriteLook look;
  // The position in this list is cast to SpriteShape, so both must keep the same order.
  look.shape = static_cast<SpriteShape>(
      node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}, static_cast<int>(defaultShape)));
  look.cornerRadius = node.Number("cornerRadius", 0, 0.5f, look.cornerRadius);
  look.ringThickness = node.Number("ringThickness", 0.01f, 1, look.ringThickness);
  look.size = node.Pair("size", 0.01f, 100, look.size);
  look.color = node.Colour("color", look.color);
  // A shade is read as a pair: top and bottom have no fallback here, unlike the fields above.
  if (node.Has("shade")) {
    ContentNode shade = node.Member("shade");
    shade.ExpectOnly({"top", "bottom"});
    look.top = shade.Colour("top");
    look.bottom = shade.Colour("bottom");
  }
  look.above = node.Flag("above", false);
  return look;
}

// Size, color and above are not part of the Sprite; the caller has to apply them itself.
SpriteRef SpriteLook::MakeSprite(const std::string& name) const {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->shape = shape;
  sprite->cornerRadius = cornerRadius;
  sprite->ringThickness = ringThickness;
  sprite->top = top;
  sprite->bottom = bottom;
  return sprite;
}
