/*
 * Runs a quest row from load to reward. Setup restores progress and the collected flag, and Update
 * then either tries to unlock the row or refreshes its bar and button from FillFraction. The three
 * reward methods share one shape: CanCollect guards the entry, the reward is given, and
 * SetCompletedStatus closes the row so that a second press does nothing. The unlocked state is not
 * stored; CheckUnlock works it out again from LevelBar's level.
 */
#include "economy/level.h"

#include <string>

#include "economy/ball_color_unlock.h"
#include "economy/level_bar.h"
#include "economy/play_field_hooks.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShowMessage(const std::string& msg, float duration) {
  if (Toast::instance) Toast::instance->ShowMessage(msg, duration);
}

}  // namespace

void Level::Update() {
  if (!isUnlocked) {
    progression = 0;  // progress made while locked does not count
    CheckUnlock();
    return;
  }
  // These two types mirror an upgrade level instead of adding up, so the copy replaces whatever
  // Setup loaded, the collected value included.
  if (type == Type::tapLevel && Statistics::_instance) progression = Statistics::_instance->tapDamageLevel;
  if (type == Type::fireRateLevel && Statistics::_instance) progression = Statistics::_instance->fireRateLevel;

  const float fill = FillFraction();
  if (fillBar) fillBar->SetFillAmount(fill);
  if (!button) return;
  // A full row that is already collected matches neither branch, so its button stays as
  // SetCompletedStatus left it.
  if (fill < 1)
    button->gameObject()->SetActive(false);
  else if (!rewardCollected)
    button->gameObject()->SetActive(true);
}

void Level::Setup() {
  SetShown(completedIndicator, false);
  // Progress cannot be negative and the flag is 0 or 1; anything else in
  // the save is refused with a warning naming the key.
  progression = PlayerPrefs::LoadInt(ProgressionKey(), 0, 0, kMaxProgression);
  if (PlayerPrefs::LoadInt(CollectedKey(), 0, 0, 1) == 1) {
    SetCompletedStatus();
    // Keeps the bar full for targets up to a million; what blocks a second payout is
    // rewardCollected, not this number.
    progression = kCollectedProgression;
  }
  SetShown(locked, true);
  // A row still locked at the next Update would have the progress just loaded set to zero, so the
  // unlock is tried here first.
  CheckUnlock();
}

void Level::SetCompletedStatus() {
  Log::Info(std::string("SetCompletedStatus ") + TypeName(type));
  rewardCollected = true;
  SetShown(completedIndicator, true);
  // The first button that is shown itself: the panel may be closed while
  // the rows load, so shown means the button's own switch, not the panel's.
  for (Button* found : gameObject()->GetComponentsInChildren<Button>(true)) {
    if (found->gameObject()->activeSelf()) {
      found->gameObject()->SetActive(false);
      break;
    }
  }
  PlayerPrefs::SetInt(CollectedKey(), 1);
}

void Level::CollectMoney(int32_t amount) {
  if (!CanCollect()) return;
  // The money and the flag that it was collected reach the save together.
  PreferenceStore::Transaction reward(PlayerPrefs::Store());
  ShowMessage("Reward Collected", 1);
  if (Statistics::_instance) Statistics::_instance->AddMoney(Amount(amount));
  SetCompletedStatus();
  if (Statistics::_instance) Statistics::_instance->WriteMoney();
}

void Level::ActivateBooster() {
  if (!CanCollect()) return;
  ShowMessage("Boost activated", 2);
  PlayFieldHooks::SetBoostTime(kBoostSeconds);
  SetCompletedStatus();
}

void Level::UnlockProfileIcon(int32_t newMax) {
  if (!CanCollect()) return;
  // Unlock stores the colour number and SetCompletedStatus the flag; the transaction stays open
  // over both, so neither is saved without the other.
  PreferenceStore::Transaction reward(PlayerPrefs::Store());
  ShowMessage("Reward Collected", 2);
  BallColorUnlock::Unlock(newMax);
  SetCompletedStatus();
}

float Level::FillFraction() const {
  // Both sides become float before dividing: 3 of 4 gives 0.75, where integer division would give
  // 0.
  return static_cast<float>(progression) / static_cast<float>(allProgression);
}

const std::string& Level::ProgressionKey() const {
  // The id alone is not enough: progressionKeyId_ starts at 0, so a row with id 0 matches before
  // any text exists, and the empty check gets its key built.
  if (progressionKey_.empty() || progressionKeyId_ != id) {
    progressionKey_ = kProgressionKeyPrefix + std::to_string(id);
    progressionKeyId_ = id;
  }
  return progressionKey_;
}

std::string Level::CollectedKey() const { return kCollectedKeyPrefix + std::to_string(id); }

const char* Level::TypeName(Type type) {
  switch (type) {
    case Type::destroyBlock: return "destroyBlock";
    case Type::completeLevel: return "completeLevel";
    case Type::tapDamage: return "tapDamage";
    case Type::useBoosters: return "useBoosters";
    case Type::laserDestroy: return "laserDestroy";
    case Type::destroyBoss: return "destroyBoss";
    case Type::tapLevel: return "tapLevel";
    case Type::perfectWave: return "perfectWave";
    case Type::fireRateLevel: return "fireRateLevel";
  }
  return "unknown";
}

bool Level::CanCollect() const { return FillFraction() >= 1 && !rewardCollected; }

void Level::CheckUnlock() {
  // Without a LevelBar the row stays locked and the next Update tries again.
  if (!LevelBar::_instance || LevelBar::_instance->level < levelToUnlock) return;
  isUnlocked = true;
  SetShown(locked, false);
}
