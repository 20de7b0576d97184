/*
 * Computes the picture's rectangle in a window and maps window points into it. Within picks the
 * size, Of centres that size, and ToScreen relies on the stored offsets, which Within alone leaves
 * at zero.
 */
#include "platform/render/portrait_fit.h"

#include <algorithm>
#include <cmath>

PortraitFit PortraitFit::Within(int maxWidth, int maxHeight) {
  maxWidth = std::max(maxWidth, 1);
  maxHeight = std::max(maxHeight, 1);
  PortraitFit fit;
  // Wider than 9:16: the height decides; narrower: the width does.
  if (static_cast<float>(maxWidth) > kAspect * static_cast<float>(maxHeight)) {
    fit.height = maxHeight;
    // A 1080 x 1080 window gives 607.5, rounded to 608; Of then leaves 236 pixels on each side.
    fit.width = static_cast<int>(std::lround(static_cast<float>(maxHeight) * kAspect));
  } else {
    fit.width = maxWidth;
    fit.height = static_cast<int>(std::lround(static_cast<float>(maxWidth) / kAspect));
  }
  fit.width = std::clamp(fit.width, 1, maxWidth);
  fit.height = std::clamp(fit.height, 1, maxHeight);
  return fit;
}

PortraitFit PortraitFit::Of(int windowWidth, int windowHeight) {
  PortraitFit fit = Within(windowWidth, windowHeight);
  fit.x = (std::max(windowWidth, 1) - fit.width) / 2;
  fit.y = (std::max(windowHeight, 1) - fit.height) / 2;
  return fit;
}

Vector2 PortraitFit::ToScreen(float windowX, float windowY, int screenWidth, int screenHeight) const {
  const float u = (windowX - static_cast<float>(x)) / static_cast<float>(width);
  const float v = (windowY - static_cast<float>(y)) / static_cast<float>(height);
  // 1 - v turns the top-left origin into a bottom-left one; points on the bars land outside the
  // screen's range.
  return {u * static_cast<float>(screenWidth), (1 - v) * static_cast<float>(screenHeight)};
}
