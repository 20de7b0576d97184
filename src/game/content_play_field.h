#pragma once
// PlayFieldLook: the walls, the cannon, the balls and the aiming dots
// (assets/play_field.json). World units.

#include "platform/engine/color.h"

class ContentNode;

struct PlayFieldLook {
  /// What the camera clears to (seen only outside the background).
  Color backgroundColor = Color::black();
  /// Height of the top wall's lower face, just under the top panel.
  float topWallY = 3.42f;
  /// Cannon height for views of half-height 4.65 or less, and 5.3167 or more.
  float cannonLowY = -2.06f;
  float cannonHighY = -3.39f;
  Color cannonBase;
  Color cannonBarrel;
  Color cannonMuzzle;
  Color ballColor = Color::white();
  Color ballGlow;
  int aimDots = 9;
  float aimSpacing = 0.45f;
  float aimDotSize = 0.09f;
  Color aimColor;

  /// Reads and checks play_field.json.
  static PlayFieldLook Read(const ContentNode& document);
};
