#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

Collider2D::Shape CircleCollider2D::ShapeUnder(const Affine2D& m) const {
  Shape s;
  s.isCircle = true;
  Vector3 c = m.Apply(Vector3(offset));
  s.center = {c.x, c.y};
  // A circle stays round: the larger axis scale wins.
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  float sy = std::sqrt(m.c * m.c + m.d * m.d);
  s.radius = std::fabs(radius) * std::max(sx, sy);
  return s;
}
