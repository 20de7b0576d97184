#pragma once
// What the game says: the captions of the main scene (GameTexts) and
// the quest rows of the quest panel (QuestRow). Read and checked at
// load time.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ball_color_unlock.h"
#include "platform/engine/color.h"

class ContentNode;

// GameTexts: the captions of the main scene (assets/texts.json).
struct GameTexts {
  struct WaveClear {
    std::string title;
    Color color;
  };

  std::string splashTitle;
  std::string splashSubtitle;
  std::string tutorialTitle;
  std::string tutorialBody;
  /// The three wave-clear displays "perfectWave0".."perfectWave2".
  std::array<WaveClear, 3> perfectWave;
  std::string penalty;
  std::string boss;
  std::string paused;
  std::string tabUpgrades;
  std::string tabQuests;
  /// Upgrade row captions in panel order: balls, damage, tap, speed, offline, fire rate.
  std::array<std::string, 6> upgrades;
  std::string levelUpTitle;
  std::string levelUpBonus;
  std::string levelUpContinue;
  /// The level-up window's video button: twice the bonus for a rewarded video.
  std::string levelUpDouble;
  std::string gameOverTitle;
  std::string gameOverBody;
  std::string gameOverContinue;
  std::string gameOverVideo;
  std::string offlineTitle;
  std::string offlineBody;
  std::string offlineCollect;
  /// The offline window's video button.
  std::string offlineVideo;
  /// Captions of the booster video offers.
  std::string videoBoost;
  std::string videoTapBoost;
  /// The chips shown while a booster runs, before its time left.
  std::string chipBoost;
  std::string chipTapBoost;
  std::string settingsTitle;
  std::string settingsBlockSpeed;
  std::string settingsSlow;
  std::string settingsFast;
  std::string settingsClose;
  std::string questsTitle;
  std::string questsCollect;
  /// Followed by the unlock level.
  std::string questsLocked;
  std::string questsDone;
  /// A quest's money reward; kAmountMark stands for the amount ("+{amount} MONEY").
  std::string questsRewardMoney;
  /// A quest's booster reward.
  std::string questsRewardBooster;
  /// The ball colours a quest can unlock, by colour number from 1 ("GOLD BALLS"...).
  std::array<std::string, BallColorUnlock::kColorCount> ballColors;
  static constexpr const char* kAmountMark = "{amount}";
  /// The banners of a level-up (followed by the new level) and of a boss defeated.
  std::string momentLevelUp;
  std::string hintTapBlocks;
  std::string hintUpgradeReady;
  std::string momentBossIn;
  std::string momentBossDown;

  /// Reads and checks texts.json.
  static GameTexts Read(const ContentNode& document);
};

// QuestRow: one quest of the quest panel (assets/quests.json). The scene
// builder makes one Level row per entry, in file order, and binds its
// collect button to the reward.
struct QuestRow {
  enum class Reward { Money, Booster, BallColor };

  /// Names the saved progress ("QUEST_PROGRESSION_" + id); unique.
  int32_t id = 0;
  /// The Level::Type value (0 destroyBlock ... 8 fireRateLevel).
  int32_t type = 0;
  /// Progress that fills the row (allProgression).
  int32_t target = 1;
  /// Player level from which the quest counts.
  int32_t unlockLevel = 0;
  /// What the row says.
  std::string title;
  Reward reward = Reward::Money;
  /// Money paid by a Money reward.
  int32_t amount = 0;
  /// Number of the ball colour a BallColor reward unlocks (from 1).
  int32_t newMax = 0;

  /// The quest types' names, in Level::Type order.
  static constexpr const char* kTypeNames[] = {"destroyBlock", "completeLevel", "tapDamage",
                                               "useBoosters",  "laserDestroy",  "destroyBoss",
                                               "tapLevel",     "perfectWave",   "fireRateLevel"};

  /// Reads and checks quests.json: at least one row, unique ids.
  static std::vector<QuestRow> ReadAll(const ContentNode& document);
};
