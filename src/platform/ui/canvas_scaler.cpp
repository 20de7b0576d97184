/*
 * Turns a screen size into a canvas scale, from a fixed factor or from the width and height ratios
 * to a reference size.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/mathf.h"

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  float scale = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    // Guards the divisions and the logarithms below.
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float widthRatio = screenSize.x / referenceResolution.x;
    float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending in log space treats doubling and halving alike.
        float blended = Mathf::Lerp(std::log2(widthRatio), std::log2(heightRatio), Mathf::Clamp01(matchWidthOrHeight));
        // Ratios 4 and 1 at match 0.5 have logs 2 and 0, blending to 1, so the scale is 2.
        scale = std::exp2(blended);
        break;
      }
      case ScreenMatchMode::Expand:
        scale = std::min(widthRatio, heightRatio);
        break;
      case ScreenMatchMode::Shrink:
        scale = std::max(widthRatio, heightRatio);
        break;
    }
  }
  // Callers divide by the scale, so it must stay above zero.
  return std::max(scale, 1e-5f);
}
