#pragma once
// How the content looks: the procedural sprites of the data files
// (SpriteLook), the block palette, the background pictures, the
// explosion and trail effects, the laser and the interface colours.
// Each is read and checked from its file under assets/ at load time.

#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_theme.h"

class ContentNode;

// SpriteLook: how one procedural sprite of the content looks, as the data
// files write it: { "shape": "roundedBox", "cornerRadius": 0.2,
// "size": [1, 1], "color": "#FFFFFF", "shade": { "top": ..., "bottom": ... } }.
// Read at load time; the scene builder turns it into a Sprite and a tint.
struct SpriteLook {
  SpriteShape shape = SpriteShape::Box;
  float cornerRadius = 0.2f;
  float ringThickness = 0.2f;
  /// Extent in the owner's local units.
  Vector2 size{1, 1};
  /// The renderer's tint (white when the game colours it).
  Color color = Color::white();
  /// The sprite's own gradient, top to bottom (white: none).
  Color top = Color::white();
  Color bottom = Color::white();
  /// Drawn over its owner instead of behind it.
  bool above = false;

  /// Reads a look from an object node; `defaultShape` applies when "shape" is absent.
  static SpriteLook Read(const ContentNode& node, SpriteShape defaultShape = SpriteShape::Box);
  /// The sprite of this look, named `name`.
  SpriteRef MakeSprite(const std::string& name) const;
};

/// The data files' names of the sprite shapes, in SpriteShape order.
inline constexpr const char* kSpriteShapeNames[] = {"box", "roundedBox", "circle", "glow", "ring"};

// Palette: the block colours and the colours each one fades to
// (assets/palette.json). Read at load time; handed to GameManager.
struct Palette {
  /// Block colours; a block or a laser picks one at random.
  std::vector<Color> colors;
  /// Entry i is what colour i fades to; at least as long as `colors`.
  std::vector<Color> fadeColors;

  /// Reads and checks palette.json.
  static Palette Read(const ContentNode& document);
};

// BackgroundLook: one background picture, a vertical gradient
// (assets/backgrounds.json).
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

// Effects: the explosion bursts of destroyed blocks and the ball trails
// (assets/effects.json).
struct Effects {
  std::vector<ExplosionLook> explosions;
  /// Shown while a ball is recalled.
  TrailLook trail;
  /// Shown on balls fired during the ball booster.
  TrailLook boosterTrail;

  /// Reads and checks effects.json: at least one explosion.
  static Effects Read(const ContentNode& document);
};

// LaserLook: the laser pick-up and its beam (assets/laser.json).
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

/// Reads and checks the colours of the interface (assets/ui.json).
UiTheme ReadUiTheme(const ContentNode& document);
