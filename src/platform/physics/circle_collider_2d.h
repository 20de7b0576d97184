#pragma once
// CircleCollider2D: a circle of `radius` around `offset`, scaled by the larger
// of the object's world scales (a circle stays round).

#include "platform/physics/collider_2d.h"

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  /// Radius in the object's local units.
  float radius = 0.5f;

 protected:
  Shape ShapeUnder(const Affine2D& toSpace) const override;
};
