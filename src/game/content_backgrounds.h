#pragma once
// BackgroundLook: one background picture, a vertical gradient
// (assets/backgrounds.json).

#include <string>
#include <vector>

#include "platform/engine/color.h"

class ContentNode;

struct BackgroundLook {
  std::string name;
  /// The colours as shown at the top and the bottom of the screen.
  Color top;
  Color bottom;

  /// The background is drawn under the fade's resting tint (80/255 grey);
  /// the sprite's own gradient is the shown colour divided by it.
  static constexpr float kRestingTint = 80.0f / 255.0f;

  /// Reads and checks backgrounds.json: at least two, all names different
  /// (the fade looks for a picture with another name).
  static std::vector<BackgroundLook> ReadAll(const ContentNode& document);
};
