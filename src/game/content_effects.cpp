/*
 * Reads the effects document into explosion bursts, kept in file order, and two ball trails. Both
 * trails go through one helper, so they obey the same fields and limits.
 */
#include "game/content_effects.h"

#include "game/content_node.h"

namespace {

TrailLook ReadTrail(const ContentNode& node) {
  node.ExpectOnly({"color", "lifetime", "size"});
  TrailLook trail;
  trail.color = node.Colour("color");
  // The lower bounds keep the lifetime and size above zero, so a trail particle always has some
  // duration and extent.
  trail.lifetime = node.Number("lifetime", 0.02f, 5);
  trail.size = node.Number("size", 0.01f, 2);
  return trail;
}

}  // namespace

Effects Effects::Read(const ContentNode& document) {
  document.ExpectOnly({"explosions", "trail", "boosterTrail"});
  Effects effects;
  ContentNode list = document.List("explosions", 1, 16);
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    node.ExpectOnly({"name", "particles", "speed", "speedRandomness", "lifetime", "size", "gravity", "shape"});
    ExplosionLook look;
    look.name = node.Text("name");
    look.particles = static_cast<int>(node.Whole("particles", 1, 256));
    look.speed = node.Number("speed", 0, 50);
    look.speedRandomness = node.Number("speedRandomness", 0, 1);
    look.lifetime = node.Number("lifetime", 0.05f, 5);
    look.size = node.Number("size", 0.01f, 2);
    // Gravity may take either sign, unlike the other numbers of a burst, which cannot go below
    // zero.
    look.gravity = node.Number("gravity", -5, 5);
    // The list must follow the order of SpriteShape, because the chosen position is cast straight
    // to it.
    look.shape = static_cast<SpriteShape>(node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}));
    effects.explosions.push_back(look);
  }
  effects.trail = ReadTrail(document.Member("trail"));
  effects.boosterTrail = ReadTrail(document.Member("boosterTrail"));
  return effects;
}
