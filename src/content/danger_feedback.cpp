#include "content/danger_feedback.h"

#include <cmath>
#include <limits>

#include "economy/level_bar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "play/game_manager.h"
#include "play/sound_manager.h"

void DangerFeedback::Start() {
  if (LevelBar::_instance) lastCount_ = LevelBar::_instance->destroyedBlocks;
  if (levelBar) barHome_ = levelBar->anchoredPosition();
}

float DangerFeedback::LowestAboveBottom() const {
  GameManager* gm = GameManager::_instance.get();
  if (!gm || !bottom) return std::numeric_limits<float>::max();
  float lowest = std::numeric_limits<float>::max();
  for (const Ref<GameObject>& block : gm->blocks)
    if (block) lowest = std::fmin(lowest, block->transform()->position().y);
  return lowest == std::numeric_limits<float>::max() ? lowest : lowest - bottom->position().y;
}

void DangerFeedback::LateUpdate() {
  LevelBar* bar = LevelBar::_instance.get();
  if (!bar) return;
  const int32_t count = bar->destroyedBlocks;
  if (count < lastCount_) {
    // A drop is a block at the bottom; the run's end resets the counter upward.
    cueLeft_ = kCueTime;
    if (buzz && SoundManager::SoundOn()) buzz->PlayOneShot(buzz->clip);
  }
  lastCount_ = count;
  // The blocks are looked at only while the counter is low: most frames never do.
  warning_ = IsWarning(count, 0) && IsWarning(count, LowestAboveBottom());

  const float dt = Time::unscaledDeltaTime();
  cueLeft_ = cueLeft_ > dt ? cueLeft_ - dt : 0;
  // At rest (no cue, no warning) the look was written when it came to rest:
  // most frames of a game write nothing.
  const bool moving = cueLeft_ > 0 || warning_;
  if (!moving && atRest_) return;
  atRest_ = !moving;

  const float now = Time::unscaledTime();
  const float cue = cueLeft_ / kCueTime;  // 1 at the drop, 0 when done

  if (bottomEdge) {
    // A bright flash that fades; a faint heartbeat while in warning.
    const float heartbeat = warning_ ? 0.25f + 0.2f * std::sin(now * 6.0f) : 0;
    bottomEdge->color.a = std::fmax(cue, heartbeat);
  }
  if (warningGlow) warningGlow->color.a = warning_ ? 0.45f + 0.25f * std::sin(now * 8.0f) : 0;
  if (levelBar) {
    const float shake = 7.0f * cue * std::sin(now * 70.0f);
    levelBar->SetAnchoredPosition({barHome_.x + shake, barHome_.y});
  }
}
