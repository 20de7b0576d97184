#pragma once
// SpriteLook: how one procedural sprite of the content looks, as the data
// files write it: { "shape": "roundedBox", "cornerRadius": 0.2,
// "size": [1, 1], "color": "#FFFFFF", "shade": { "top": ..., "bottom": ... } }.
// Read at load time; the scene builder turns it into a Sprite and a tint.

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/sprite.h"

class ContentNode;

struct SpriteLook {
  SpriteShape shape = SpriteShape::Box;
  float cornerRadius = 0.2f;
  float ringThickness = 0.2f;
  /// Extent in the owner's local units.
  Vector2 size{1, 1};
  /// The renderer's tint (white when the game colours it).
  Color color = Color::white();
  /// The sprite's own gradient, top to bottom (white: none).
  Color top = Color::white();
  Color bottom = Color::white();
  /// Drawn over its owner instead of behind it.
  bool above = false;

  /// Reads a look from an object node; `defaultShape` applies when "shape" is absent.
  static SpriteLook Read(const ContentNode& node, SpriteShape defaultShape = SpriteShape::Box);
  /// The sprite of this look, named `name`.
  SpriteRef MakeSprite(const std::string& name) const;
};

/// The data files' names of the sprite shapes, in SpriteShape order.
inline constexpr const char* kSpriteShapeNames[] = {"box", "roundedBox", "circle", "glow", "ring"};
