/*
 * Turns the parsed laser document into a LaserLook. Its five members are required, while fields
 * inside the three sprites may be left out, each sprite falling back to its own default shape.
 */
#include "game/content_laser_look.h"

#include "game/content_node.h"

LaserLook LaserLook::Read(const ContentNode& document) {
  document.ExpectOnly({"bar", "glow", "core", "ballTriggerRadius", "beamWidth"});
  LaserLook look;
  look.bar = SpriteLook::Read(document.Member("bar"), SpriteShape::RoundedBox);
  look.glow = SpriteLook::Read(document.Member("glow"), SpriteShape::Glow);
  look.core = SpriteLook::Read(document.Member("core"), SpriteShape::Circle);
  look.ballTriggerRadius = document.Number("ballTriggerRadius", 0.1f, 5);
  look.beamWidth = document.Number("beamWidth", 0.01f, 1);
  return look;
}
