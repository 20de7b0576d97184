#pragma once
// Effects: the explosion bursts of destroyed blocks and the ball trails
// (assets/effects.json).

#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/render/sprite.h"

class ContentNode;

/// One explosion template: a ParticleSystem burst in the block's colour.
struct ExplosionLook {
  std::string name;
  int particles = 20;
  float speed = 4;
  float speedRandomness = 0.5f;
  float lifetime = 0.5f;
  float size = 0.15f;
  float gravity = 0;
  SpriteShape shape = SpriteShape::Circle;
};

/// A trail: particles left behind a ball, one per frame.
struct TrailLook {
  Color color = Color::white();
  float lifetime = 0.3f;
  float size = 0.12f;
};

struct Effects {
  std::vector<ExplosionLook> explosions;
  /// Shown while a ball is recalled.
  TrailLook trail;
  /// Shown on balls fired during the ball booster.
  TrailLook boosterTrail;

  /// Reads and checks effects.json: at least one explosion.
  static Effects Read(const ContentNode& document);
};
