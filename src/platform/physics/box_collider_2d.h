#pragma once
// BoxCollider2D: a box of `size` centred on `offset` in the object's local
// space, turned and scaled with the object.

#include "platform/physics/collider_2d.h"

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  /// Full width and height in the object's local units.
  Vector2 size{1, 1};

 protected:
  Shape ShapeUnder(const Affine2D& toSpace) const override;
};
