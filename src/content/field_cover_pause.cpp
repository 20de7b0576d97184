/*
 * Pauses the game while something covers the field. It acts only when the covered state changes,
 * and lifts only a pause it set itself.
 */
#include "content/field_cover_pause.h"

#include <algorithm>

#include "platform/ui/screen_cover.h"
#include "play/game_manager.h"

bool FieldCoverPause::CoveredNow() const {
  const auto shown = [](const Ref<GameObject>& p) { return p && p->activeInHierarchy(); };
  return std::any_of(panels.begin(), panels.end(), shown) || (vpnGate && shown(vpnGate->_panel)) ||
         ScreenCover::AnyShown();
}

void FieldCoverPause::LateUpdate() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  const bool covered = CoveredNow();
  if (covered == covered_) return;
  covered_ = covered;
  if (covered) {
    // A game already paused when the cover appears stays paused after it goes.
    pausedByCover_ = !gm->isPaused;
    if (pausedByCover_) gm->Pause(true);
  } else {
    // The player may have lifted the pause while the panel was up.
    if (pausedByCover_ && gm->isPaused) gm->Pause(false);
    pausedByCover_ = false;
  }
  if (pauseButton) {
    pauseButton->covered = covered;
    // Run at once, so the button needn't wait for its next update.
    pauseButton->Update();
  }
}
