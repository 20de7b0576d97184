/*
 * Keeps the unlock as a preference and has the play field run Tint on its balls; Unlock stores the
 * flag before calling Apply, because Apply does nothing until it reads that flag as 1.
 */
#include "economy/ball_color_unlock.h"

#include "economy/play_field_hooks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/render/sprite_renderer.h"

namespace {

void Tint(GameObject* ball) {
  if (!ball) return;
  if (auto* sprite = ball->GetComponent<SpriteRenderer>()) sprite->color = BallColorUnlock::kColor;
}

}  // namespace

void BallColorUnlock::Unlock() {
  PlayerPrefs::SetInt(kUnlockedKey, 1);
  Apply();
}

bool BallColorUnlock::IsUnlocked() { return PlayerPrefs::GetInt(kUnlockedKey, 0) == 1; }

void BallColorUnlock::Apply() {
  if (!IsUnlocked()) return;
  PlayFieldHooks::ForEachBall(Tint);
}
