#pragma once
// Bounds2D: an axis-aligned box in world units.

#include "platform/engine/vector2.h"

/// Axis-aligned box from `min` to `max` (a value; computed on demand).
struct Bounds2D {
  Vector2 min;
  Vector2 max;

  /// Middle of the box.
  Vector2 center() const { return (min + max) * 0.5f; }
  /// Full width and height.
  Vector2 size() const { return max - min; }
  /// Half width and half height.
  Vector2 extents() const { return (max - min) * 0.5f; }
  /// True when `p` lies inside or on the edge.
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};
