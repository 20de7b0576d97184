/*
 * Turns changes of one block counter into level-ups and game overs. BlockDestroyed and
 * BlockAtBottom only move destroyedBlocks; Update compares it with allBlocksToUpgrade and with
 * zero, stops time and calls OnUpgrade or OnGameOver. Both leave the counter at a value that does
 * not trigger the same event again. Time stays stopped until SetTimeScaleBack runs. Coins paid
 * here go through Statistics, with WriteMoney following AddMoney so that the new sum is stored.
 */
#include "economy/level_bar.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "economy/ads.h"
#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/statistics.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/network_stats_sender.h"

namespace {

constexpr const char* kShareSubject = "Try out this game!";
/// The fixed end of the store address, before the application identifier.
constexpr std::string_view kStoreDetailsEnding = "details?id=";

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void LevelBar::Awake() { _instance = this; }

void LevelBar::Start() {
  SetFill(0);
  SetShown(upgradeButton, false);
  level = PlayerPrefs::LoadInt(kCurrentLevelKey, 0, 0, kMaxLevel);
  ShowLevel();
  destroyedBlocks = PlayerPrefs::LoadInt(Statistics::kDestroyedBlocksKey, 0, 0, kMaxDestroyedBlocks);
  // Needs the level loaded above; it replaces the field's initial 10.
  allBlocksToUpgrade = BlocksToUpgrade(level);
}

void LevelBar::BlockDestroyed() { destroyedBlocks += 1; }

bool LevelBar::BlockAtBottom() {
  // From 3, a block leaves -2 and returns true; further blocks then cost nothing until Update has
  // handled the game over. A counter of exactly 5 drops to 0, which is not yet a game over.
  if (destroyedBlocks < 0) return false;
  destroyedBlocks -= kBottomCost;
  return true;
}

void LevelBar::Update() {
  const float fill = static_cast<float>(destroyedBlocks) / static_cast<float>(allBlocksToUpgrade);
  SetFill(fill);
  if (fill >= 1 && !(upgradeButton && upgradeButton->activeSelf())) {
    // Raised before the bonus is worked out and before OnUpgrade, which both use the new level.
    // OnUpgrade computes the bonus again from the same level, so the label and the payment agree.
    level += 1;
    // Every new level reaches the statistics server as a new-record score.
    if (NetworkStatsSender* stats = NetworkStatsSender::instance()) stats->SubmitScore(level, true);
    if (upgradeBonus) upgradeBonus->text = AmountDisplay::GetSuffix(GetCoinsForLevel());
    OnUpgrade();
    Time::SetTimeScale(0);
  }
  // Cannot follow a level-up in the same Update, because OnUpgrade has set the counter to 0 by
  // then.
  if (destroyedBlocks < 0) {
    destroyedBlocks = 0;
    Time::SetTimeScale(0);
    OnGameOver();
  }
  if (progress) progress->text = std::to_string(destroyedBlocks) + " / " + std::to_string(allBlocksToUpgrade);
}

void LevelBar::OnApplicationPause(bool) {
  if (!sharing) return;
  // Cleared before paying, so a pause and the resume after it give one gift, not two.
  sharing = false;
  if (!Statistics::_instance) return;
  Statistics::_instance->AddMoney(Amount(kShareGift));
  Statistics::_instance->WriteMoney();
}

Amount LevelBar::GetCoinsForLevel() {
  // The floor of 800 only matters at level 0, where the product is 0; level 1 gives 850 and level
  // 3 gives 850 x 9 = 7650.
  const Amount coins = AmountDisplay::DMax(Amount(850) * DecPow(Amount(level), 2), Amount(800));
  Log::Info("####GetCoinsForLevel " + std::to_string(level) + " = " + coins.ToString());
  return coins;
}

void LevelBar::OnUpgrade() {
  // The new level, the reset bar and the bonus reach the save together:
  // the level-up panel stops time, so no periodic save runs while it is open.
  {
    // Stays open to the end of this inner block, so every write below must remain inside it. The
    // block closes before onLevelUp is raised, so listeners run after the save.
    PreferenceStore::Transaction levelUp(PlayerPrefs::Store());
    SetShown(upgradeEffect, true);
    SetShown(upgradePanel, true);
    SetShown(upgradeButton, false);
    if (Statistics::_instance) Statistics::_instance->AddMoney(GetCoinsForLevel());
    SetFill(0);
    destroyedBlocks = 0;
    ShowLevel();
    PlayerPrefs::SetInt(Statistics::kDestroyedBlocksKey, 0);
    PlayerPrefs::SetInt(kCurrentLevelKey, level);
    allBlocksToUpgrade = BlocksToUpgrade(level);
    if (Statistics::_instance) {
      // Raised before WriteQuestProgress, so the quest step is stored with the level that earned
      // it.
      for (const Ref<Level>& row : Statistics::_instance->levels)
        if (row && row->type == Level::Type::completeLevel) row->progression += 1;
      Statistics::_instance->WriteMoney();
      Statistics::_instance->WriteQuestProgress();
    }
  }
  // Told once the level-up is in the save.
  onLevelUp.Invoke(level);
}

void LevelBar::OnGameOver() {
  // A small cushion: one block at the bottom leaves 0, and a second one, with none destroyed in
  // between, gives -5 and the next game over.
  destroyedBlocks = 5;
  SetShown(gameOverPanel, true);
  SetShown(gameOverEffect, true);
  if (ADs::_instance) ADs::_instance->adTimer = 0;
}

void LevelBar::DoubleMoney() { DoubleMoney({}); }

void LevelBar::DoubleMoney(std::function<void(bool)> done) {
  if (!ADs::_instance) return;
  // This comes on top of the single bonus OnUpgrade pays, and is set before the video is
  // requested.
  ADs::_instance->moneyToAdd = Amount(2) * GetCoinsForLevel();
  ADs::_instance->ShowRewardedGetMoney(std::move(done));
}

void LevelBar::AddMoney() {
  if (!Statistics::_instance) return;
  Statistics::_instance->AddMoney(GetCoinsForLevel());
  Statistics::_instance->WriteMoney();
}

void LevelBar::SetTimeScaleBack() { Time::SetTimeScale(1); }

void LevelBar::Share() {
  if (ShareSheet* sheet = ShareSheet::Current())
    sheet->Share(kShareSubject, ShareText());
  else
    Log::Warning("Share: no share sheet on this platform");
  sharing = true;
  SetShown(share, false);
}

Amount LevelBar::DecPow(Amount num, int32_t p) { return AmountDisplay::DecPow(num, p); }

// The inner division is whole-number, so that part grows by 15 every 15 levels: level 20 gives 15
// + 200 + 100 = 315. The cap is reached at level 69 (60 + 690 = 750), and from there each level
// needs 850. For levels from 0 up the result is at least 100, which keeps Update's divisor above
// zero.
int32_t LevelBar::BlocksToUpgrade(int32_t level) { return std::min(15 * (level / 15) + 10 * level, 750) + 100; }

std::string LevelBar::ShareText() {
  std::string address = Settings::Current().GetString("storeLinkPrefix", "");
  // The setting may hold the store's whole app-details address; the ending
  // must then not be doubled.
  if (!address.ends_with(kStoreDetailsEnding)) address += kStoreDetailsEnding;
  return address + Application::identifier();
}

void LevelBar::ShowLevel() {
  if (lv1) lv1->text = "LEVEL  " + std::to_string(level);
}

void LevelBar::SetFill(float fraction) {
  if (fillImage) fillImage->SetFillAmount(fraction);
}
