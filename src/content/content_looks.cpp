/*
 * Converts checked JSON nodes into the plain structs that describe how things look. The readers
 * share one pattern: ExpectOnly first refuses misspelt fields, then typed reads enforce kind and
 * range, and rules between values, such as matching list lengths or distinct names, are tested
 * last. Failures leave as ContentError through the node, which knows the field path. SpriteLook is
 * the shared building block: the laser reads three of them, and MakeSprite later turns a look into
 * a sprite.
 */
#include "content/content_looks.h"

#include <memory>
#include <string>

#include "content/content_node.h"

// Fields left out keep the struct's defaults, so an empty object is a valid look of the default
// shape.
SpriteLook SpriteLook::Read(const ContentNode& node, SpriteShape defaultShape) {
  node.ExpectOnly({"shape", "cornerRadius", "ringThickness", "size", "color", "shade", "above"});
  SpriteLook look;
  // Choice returns the position in the list, so the names must stand in the order of the
  // SpriteShape values; "circle", for instance, gives 2. A new shape has to be added at the same
  // place in both.
  look.shape = static_cast<SpriteShape>(
      node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}, static_cast<int>(defaultShape)));
  look.cornerRadius = node.Number("cornerRadius", 0, 0.5f, look.cornerRadius);
  look.ringThickness = node.Number("ringThickness", 0.01f, 1, look.ringThickness);
  look.size = node.Pair("size", 0.01f, 100, look.size);
  look.color = node.Colour("color", look.color);
  // The gradient is optional as a whole, but once "shade" is present both of its colours are
  // required.
  if (node.Has("shade")) {
    ContentNode shade = node.Member("shade");
    shade.ExpectOnly({"top", "bottom"});
    look.top = shade.Colour("top");
    look.bottom = shade.Colour("bottom");
  }
  look.above = node.Flag("above", false);
  return look;
}

// Makes a new sprite on each call. Size, colour and "above" are not part of the sprite, so the
// caller has to apply them from the look.
SpriteRef SpriteLook::MakeSprite(const std::string& name) const {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->shape = shape;
  sprite->cornerRadius = cornerRadius;
  sprite->ringThickness = ringThickness;
  sprite->top = top;
  sprite->bottom = bottom;
  return sprite;
}

Palette Palette::Read(const ContentNode& document) {
  document.ExpectOnly({"colors", "fadeColors"});
  Palette palette;
  ContentNode colors = document.List("colors", 1, 64);
  for (size_t i = 0; i < colors.Count(); ++i) palette.colors.push_back(colors.Item(i).AsColour());
  // The list may be longer than the colours but not shorter: with 5 colours, 4 entries fail and 6
  // are accepted and kept.
  ContentNode fades = document.List("fadeColors", 1, 64);
  // A block of colour i fades to entry i, so every colour needs its partner.
  if (fades.Count() < palette.colors.size())
    fades.FailHere("needs at least as many entries as colors (" + std::to_string(palette.colors.size()) + "), has " +
                   std::to_string(fades.Count()));
  for (size_t i = 0; i < fades.Count(); ++i) palette.fadeColors.push_back(fades.Item(i).AsColour());
  return palette;
}

namespace {

/// Under the resting tint no channel can be shown brighter than the tint.
bool Showable(Color c) {
  // Half a byte step of slack absorbs float rounding: the limit is 80.5/255, so a channel of 80
  // (#50) passes and 81 does not. Alpha is not tested.
  const float limit = BackgroundLook::kRestingTint + 0.5f / 255.0f;
  return c.r <= limit && c.g <= limit && c.b <= limit;
}

}  // namespace

std::vector<BackgroundLook> BackgroundLook::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"backgrounds"});
  ContentNode list = document.List("backgrounds", 2, 32);
  std::vector<BackgroundLook> looks;
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    node.ExpectOnly({"name", "top", "bottom"});
    BackgroundLook look;
    look.name = node.Text("name");
    // Compares with the looks stored so far, so the later of two equal names is the one reported.
    for (const BackgroundLook& earlier : looks)
      if (earlier.name == look.name) node.Fail("name", "'" + look.name + "' is used by an earlier background");
    look.top = node.Colour("top");
    look.bottom = node.Colour("bottom");
    if (!Showable(look.top)) node.Fail("top", "channels above #50 cannot be shown under the background tint");
    if (!Showable(look.bottom)) node.Fail("bottom", "channels above #50 cannot be shown under the background tint");
    looks.push_back(look);
  }
  return looks;
}

namespace {

// The three fields are required; the defaults in TrailLook do not stand in for a missing one.
TrailLook ReadTrail(const ContentNode& node) {
  node.ExpectOnly({"color", "lifetime", "size"});
  TrailLook trail;
  trail.color = node.Colour("color");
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
    // The range of 1 to 256 makes the narrowing to int lossless.
    look.particles = static_cast<int>(node.Whole("particles", 1, 256));
    look.speed = node.Number("speed", 0, 50);
    look.speedRandomness = node.Number("speedRandomness", 0, 1);
    look.lifetime = node.Number("lifetime", 0.05f, 5);
    look.size = node.Number("size", 0.01f, 2);
    look.gravity = node.Number("gravity", -5, 5);
    // Unlike in SpriteLook::Read there is no fallback, so an explosion must name its shape. The
    // list follows the SpriteShape order here too.
    look.shape = static_cast<SpriteShape>(node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}));
    effects.explosions.push_back(look);
  }
  effects.trail = ReadTrail(document.Member("trail"));
  effects.boosterTrail = ReadTrail(document.Member("boosterTrail"));
  return effects;
}

// The parts differ in the shape they get when the file names none; a "shape" field in the part
// still overrides it.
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

UiTheme ReadUiTheme(const ContentNode& document) {
  // A new colour needs an entry here and a read below. Without the entry a file that sets it is
  // refused as having an unknown field; without the read its value is silently ignored.
  document.ExpectOnly({"dim", "panel", "panelTop", "card", "cardTop", "accent", "good", "danger", "gold", "text",
                       "textDim", "textOnGold", "barBack", "levelFill", "bossFill", "tabIdle", "iconButton"});
  UiTheme t;
  t.dim = document.Colour("dim");
  t.panel = document.Colour("panel");
  t.panelTop = document.Colour("panelTop");
  t.card = document.Colour("card");
  t.cardTop = document.Colour("cardTop");
  t.accent = document.Colour("accent");
  t.good = document.Colour("good");
  t.danger = document.Colour("danger");
  t.gold = document.Colour("gold");
  t.text = document.Colour("text");
  t.textDim = document.Colour("textDim");
  t.textOnGold = document.Colour("textOnGold");
  t.barBack = document.Colour("barBack");
  t.levelFill = document.Colour("levelFill");
  t.bossFill = document.Colour("bossFill");
  t.tabIdle = document.Colour("tabIdle");
  t.iconButton = document.Colour("iconButton");
  return t;
}
