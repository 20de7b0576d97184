#include "economy/ball_color_unlock.h"

#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/render/sprite_renderer.h"
#include "play/player.h"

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
  Player* cannon = Player::_instance.get();
  if (!cannon || !IsUnlocked()) return;
  Tint(cannon->ballTemplate.get());
  for (const Ref<GameObject>& ball : cannon->ballPool) Tint(ball.get());
}
