#pragma once
// Sprite: a picture drawn procedurally — the game ships no bitmaps. A sprite
// is a shape (box, rounded box, circle, soft glow, ring) with an optional
// vertical gradient, sized 1x1 in local units. Sprites are shared,
// immutable values: hold them as SpriteRef.

#include <memory>
#include <string>

#include "platform/engine/color.h"

enum class SpriteShape { Box, RoundedBox, Circle, Glow, Ring };

class Sprite {
 public:
  std::string name;
  SpriteShape shape = SpriteShape::Box;
  /// Corner radius of a RoundedBox, as a fraction of the shorter side (0..0.5).
  float cornerRadius = 0.2f;
  /// Ring thickness as a fraction of the radius.
  float ringThickness = 0.2f;
  /// Gradient: the picture is tinted from `top` to `bottom` (white = none).
  Color top = Color::white();
  Color bottom = Color::white();

  /// Shorthand for a shared sprite.
  static std::shared_ptr<const Sprite> Make(std::string name, SpriteShape shape, float cornerRadius = 0.2f) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->cornerRadius = cornerRadius;
    return s;
  }
};

using SpriteRef = std::shared_ptr<const Sprite>;
