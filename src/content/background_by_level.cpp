#include "content/background_by_level.h"

#include "economy/level_bar.h"
#include "play/game_manager.h"

void BackgroundByLevel::Update() {
  LevelBar* bar = LevelBar::_instance.get();
  if (!bar) return;
  int32_t level = bar->level;
  // The first look is after every Start has run, so it sees the loaded level.
  if (!seen_) {
    seen_ = true;
    lastLevel_ = level;
    return;
  }
  if (level == lastLevel_) return;
  lastLevel_ = level;
  if (level > 0 && every > 0 && level % every == 0 && GameManager::_instance) GameManager::_instance->ChangeBg();
}
