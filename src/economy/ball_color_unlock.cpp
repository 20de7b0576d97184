/*
 * The stored number is the whole unlock state: Unlock writes it, and Apply reads it back through
 * Current before colouring the balls.
 */
#include "economy/ball_color_unlock.h"

#include "economy/play_field_hooks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/render/sprite_renderer.h"

namespace {

// Tint takes no colour, so Apply must set this before handing Tint to ForEachBall.
Color tint;

void Tint(GameObject* ball) {
  if (!ball) return;
  if (auto* sprite = ball->GetComponent<SpriteRenderer>()) sprite->color = tint;
}

}  // namespace

void BallColorUnlock::Unlock(int32_t number) {
  PlayerPrefs::SetInt(kUnlockedKey, number >= 1 && number <= kColorCount ? number : 1);
  Apply();
}

int32_t BallColorUnlock::Current() {
  // Anything else in the save is refused with a warning naming the key.
  return PlayerPrefs::LoadInt(kUnlockedKey, 0, 0, kColorCount);
}

bool BallColorUnlock::IsUnlocked() { return Current() >= 1; }

void BallColorUnlock::Apply() {
  const int32_t number = Current();
  if (number < 1) return;
  // Colour 2 sits at index 1.
  tint = kColors[static_cast<size_t>(number - 1)];
  PlayFieldHooks::ForEachBall(Tint);
}
