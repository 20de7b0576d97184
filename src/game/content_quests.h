#pragma once
// QuestRow: one quest of the quest panel (assets/quests.json). The scene
// builder makes one Level row per entry, in file order, and binds its
// collect button to the reward.

#include <cstdint>
#include <string>
#include <vector>

class ContentNode;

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
  /// Number of the ball colour a BallColor reward unlocks.
  int32_t newMax = 0;

  /// The quest types' names, in Level::Type order.
  static constexpr const char* kTypeNames[] = {"destroyBlock", "completeLevel", "tapDamage",
                                               "useBoosters",  "laserDestroy",  "destroyBoss",
                                               "tapLevel",     "perfectWave",   "fireRateLevel"};

  /// Reads and checks quests.json: at least one row, unique ids.
  static std::vector<QuestRow> ReadAll(const ContentNode& document);
};
