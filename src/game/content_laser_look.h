#pragma once
// LaserLook: the laser pick-up and its beam (assets/laser.json).

#include "game/content_sprite_look.h"

class ContentNode;

struct LaserLook {
  /// Shows the beam's direction; turned upright for a vertical beam.
  SpriteLook bar;
  /// Shines around the pick-up.
  SpriteLook glow;
  /// Untinted spot on top.
  SpriteLook core;
  /// Radius of the pick-up's trigger for balls, in its local units.
  float ballTriggerRadius = 1.4f;
  /// Width of the drawn beam in world units.
  float beamWidth = 0.14f;

  /// Reads and checks laser.json.
  static LaserLook Read(const ContentNode& document);
};
