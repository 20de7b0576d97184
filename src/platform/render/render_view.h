#pragma once
// RenderView: what a backend needs of the camera to draw one frame.

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"

struct RenderView {
  /// World point at the centre of the frame.
  Vector2 cameraPosition;
  /// Half of the visible height in world units.
  float orthographicSize = 5;
  /// Colour the frame is cleared to.
  Color backgroundColor = Color::black();
};
