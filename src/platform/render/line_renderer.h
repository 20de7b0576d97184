#pragma once
// LineRenderer: a polyline (the laser beam uses two points) with a width
// and a colour blended from start to end along its length.

#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vector3.h"
#include "platform/render/renderer.h"

class LineRenderer : public Behaviour<LineRenderer, Renderer> {
 public:
  /// Number of points in use; SetPosition beyond it is ignored.
  int positionCount = 2;
  /// Points are world positions when set, else local to the object.
  bool useWorldSpace = true;
  Color startColor = Color::white();
  Color endColor = Color::white();
  /// Widths in world units at the first and the last point.
  float startWidth = 0.1f;
  float endWidth = 0.1f;

  /// Sets point `index` (0 .. positionCount-1).
  void SetPosition(int index, Vector3 position);
  /// Point `index`; zero when it was never set.
  Vector3 GetPosition(int index) const;

  void Submit(DrawList& list) override;

 private:
  std::vector<Vector3> positions_;
};
