/*
 * Polls the game each frame until both one-time hints are given, then switches itself off. Start
 * loads from PlayerPrefs which hints were given before, and Update records each one there as it
 * gives it. The two hints have separate conditions and do not wait for each other.
 */
#include "content/next_step_hints.h"

#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"
#include "play/game_manager.h"

void NextStepHints::Start() {
  tapShown_ = PlayerPrefs::GetInt(kTapHintKey, 0) == 1;
  upgradeShown_ = PlayerPrefs::GetInt(kUpgradeHintKey, 0) == 1;
  if (arrow) arrow->SetActive(false);
}

void NextStepHints::Say(const std::string& hint) {
  if (Toast::instance) Toast::instance->ShowMessage(hint, kHintSeconds);
}

int NextStepHints::AffordableRow() {
  Statistics* stats = Statistics::_instance.get();
  if (!stats) return -1;
  for (size_t i = 0; i < Statistics::kUpgrades.size(); ++i) {
    const Statistics::Upgrade& upgrade = Statistics::kUpgrades[i];
    // A negative cap means no limit; with a cap of 5, level 5 is already skipped.
    const bool capped = upgrade.cap >= 0 && stats->*upgrade.level >= upgrade.cap;
    // Money equal to the price is enough.
    if (!capped && !(stats->money < stats->*upgrade.price)) return static_cast<int>(i);
  }
  return -1;
}

void NextStepHints::Update() {
  const bool covered = cover && cover->CoveredNow();
  // Runs ahead of the returns below, so the arrow's time also counts down under a panel.
  if (arrow && arrowLeft_ > 0) {
    arrowLeft_ -= Time::unscaledDeltaTime();
    const bool shown = arrowLeft_ > 0 && !covered;
    if (arrow->activeSelf() != shown) arrow->SetActive(shown);
  }
  if (tapShown_ && upgradeShown_) {
    // Stays enabled until the arrow's time is over, since the countdown above is what hides it.
    if (arrowLeft_ <= 0) SetEnabled(false);
    return;
  }
  if ((splash && splash->activeInHierarchy()) || covered) return;
  GameManager* gm = GameManager::_instance.get();
  if (!tapShown_ && gm && !gm->firstLaunch && !gm->isPaused && !gm->blocks.empty()) {
    tapShown_ = true;
    PlayerPrefs::SetInt(kTapHintKey, 1);
    Say(tapHint);
  }
  if (!upgradeShown_) {
    const int row = AffordableRow();
    if (row < 0) return;
    upgradeShown_ = true;
    PlayerPrefs::SetInt(kUpgradeHintKey, 1);
    Say(upgradeHint);
    if (arrow && row < static_cast<int>(cards.size()) && cards[static_cast<size_t>(row)]) {
      // The arrow points down at the card from just above it.
      Transform* card = cards[static_cast<size_t>(row)].get();
      // The offset follows the card's scale: 40 at scale 1, 80 at scale 2.
      arrow->transform()->SetPosition(card->position() + Vector3(0, 40 * card->lossyScale().y, 0));
      arrow->SetActive(true);
      arrowLeft_ = kHintSeconds;
    }
  }
}
