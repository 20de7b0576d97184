/*
 * Ages a label on unscaled time until it removes its own object. Start saves the tintable parts
 * and their colours in two parallel lists, which Tint then walks by index.
 */
#include "content/fade_away.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

namespace {

Color* ColourOf(Component* c) {
  if (auto* t = dynamic_cast<TextMesh*>(c)) return &t->color;
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return &s->color;
  if (auto* g = dynamic_cast<Graphic*>(c)) return &g->color;
  return nullptr;
}

}  // namespace

void FadeAway::Start() {
  // One list for every label, keeping its room.
  static std::vector<Component*> parts;
  gameObject()->GetComponentsInChildren(parts, true);
  for (Component* c : parts) {
    if (Color* colour = ColourOf(c)) {
      tinted_.emplace_back(c);
      startColors_.push_back(*colour);
    }
  }
}

void FadeAway::Update() {
  float dt = Time::unscaledDeltaTime();
  age_ += dt;
  transform()->localPosition.y += riseSpeed * dt;
  // With the defaults, age 0.8 gives 1 - 0.4 / 0.8 = 0.5 and the end comes at 1.2. A fadeTime of
  // zero becomes a tiny divisor, so the label goes right after its hold.
  float fade = age_ <= holdTime ? 1.0f : 1.0f - (age_ - holdTime) / (fadeTime > 0 ? fadeTime : 1e-6f);
  if (fade <= 0) {
    Destroy(gameObject());
    return;
  }
  Tint(fade);
}

void FadeAway::Tint(float alphaScale) {
  for (size_t i = 0; i < tinted_.size(); ++i) {
    Component* c = tinted_[i].get();
    if (!c) continue;
    Color* colour = ColourOf(c);
    *colour = startColors_[i];
    // Scaled from the starting alpha, so frames don't compound.
    colour->a = startColors_[i].a * alphaScale;
  }
}
