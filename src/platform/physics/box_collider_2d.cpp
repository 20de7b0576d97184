/*
 * Maps a box through a matrix: the offset becomes the centre, the half sizes scale the matrix's
 * axes.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

Collider2D::Shape BoxCollider2D::ShapeUnder(const Affine2D& m) const {
  Shape s;
  Vector3 c = m.Apply(Vector3(offset));
  s.center = {c.x, c.y};
  float hx = std::fabs(size.x) * 0.5f;
  float hy = std::fabs(size.y) * 0.5f;
  s.axisX = {m.a * hx, m.b * hx};
  s.axisY = {m.c * hy, m.d * hy};
  return s;
}
