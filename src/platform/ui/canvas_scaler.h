#pragma once
// CanvasScaler: decides the scale factor of the Canvas on its object.
//
// ConstantPixelSize uses `scaleFactor` as it is. ScaleWithScreenSize
// compares the screen with `referenceResolution` and, in MatchWidthOrHeight
// mode, blends the width and height ratios in log space by
// `matchWidthOrHeight` (0 = follow the width, 1 = follow the height), so a
// 0.5 match on a screen twice as wide and half as high keeps scale 1.
// Expand and Shrink take the smaller and larger of the two ratios.
// Read by the Canvas whenever the UI is laid out; fields may change any frame.

#include "platform/engine/component.h"
#include "platform/engine/vector2.h"

class CanvasScaler : public Behaviour<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  /// Scale of ConstantPixelSize.
  float scaleFactor = 1;
  /// Pixels of a sprite per UI unit; kept for scene data, sprites here are procedural.
  float referencePixelsPerUnit = 100;
  /// The screen size the UI was designed for (ScaleWithScreenSize).
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 follows the width, 1 the height; values outside 0..1 are clamped.
  float matchWidthOrHeight = 0;

  /// The canvas scale for a screen of `screenSize` pixels (never below 1e-5).
  float ComputeScaleFactor(Vector2 screenSize) const;
};
