#pragma once
// SpriteRenderer: draws one procedural Sprite (see sprite.h) on its object,
// tinted by `color`, covering `size` local units centred on the object.
// Without a sprite it draws nothing.

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
 public:
  /// The picture; shared, immutable. Scene data, the game may swap it.
  SpriteRef sprite;
  /// Tint, alpha included; the game recolours and fades through it.
  Color color = Color::white();
  /// Extent in local units (before the object's scale).
  Vector2 size{1, 1};

  void Submit(DrawList& list) override;
};
