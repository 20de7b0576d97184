#pragma once
// Level: one quest row. It counts one kind of achievement toward a target,
// unlocks at a player level, and once full offers a one-time reward through
// its button (money, the two-minute booster or a ball colour). Progress and
// the collected flag persist per quest id.
//
// Rows live on the quest panel and are listed in Statistics::levels; the
// play field adds progress to the rows of the matching type. Statistics
// loads the rows 0.5 s after start-up (Setup) and saves their progress every
// 7 s. The panel is open only while its tab is, so Statistics steps the rows
// that are hidden: a row counts, locks and copies levels the same whether
// anyone looks at it or not. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Button;
class GameObject;
class Image;

class Level : public Behaviour<Level> {
 public:
  /// What a row counts.
  enum class Type : int32_t {
    destroyBlock = 0,   ///< +1 per block destroyed by a hit
    completeLevel = 1,  ///< +1 per level-up
    tapDamage = 2,      ///< + the tap damage per tap on a block
    useBoosters = 3,    ///< +1 per completed rewarded video
    laserDestroy = 4,   ///< +1 per block destroyed by the laser
    destroyBoss = 5,    ///< +1 for the first boss of a run brought below 1%
    tapLevel = 6,       ///< copies the tap-damage upgrade level every frame
    perfectWave = 7,    ///< +1 per perfect wave
    fireRateLevel = 8,  ///< copies the fire-rate upgrade level every frame
  };

  /// Preference key prefixes; the quest id follows in decimal.
  static constexpr const char* kProgressionKeyPrefix = "QUEST_PROGRESSION_";
  static constexpr const char* kCollectedKeyPrefix = "QUEST_COLLECTED_";
  /// Progress a collected row is loaded with.
  static constexpr int32_t kCollectedProgression = 1000000;
  /// Highest progress a save may hold: far above every target, with room
  /// below the 32-bit limit for the progress still to come.
  static constexpr int32_t kMaxProgression = 1000000000;
  /// Seconds of the booster a row can grant.
  static constexpr float kBoostSeconds = 120;

  /// Progress bar; fill fraction 0..1.
  Ref<Image> fillBar;
  /// Cover shown while the quest is locked.
  Ref<GameObject> locked;
  /// The player's level has reached `levelToUnlock`.
  bool isUnlocked = false;
  /// Quest identifier, used in the preference keys.
  int32_t id = 0;
  /// Player level from which the quest counts.
  int32_t levelToUnlock = 0;
  /// Current progress.
  int32_t progression = 0;
  /// Target; full when progression / allProgression reaches 1.
  int32_t allProgression = 1;
  /// What is counted.
  Type type = Type::destroyBlock;
  /// Mark shown once the reward is collected.
  Ref<GameObject> completedIndicator;
  /// The reward was taken.
  bool rewardCollected = false;
  /// The collect button.
  Ref<Button> button;

  /// Locks, copies the upgrade levels, fills the bar and shows the button when full.
  void Update() override;

  /// Loads the row from the preferences (called by Statistics' quest routine).
  void Setup();
  /// Marks the row collected: indicator on, collect button off, flag stored.
  void SetCompletedStatus();
  /// Reward button: pays `amount` once the row is full.
  void CollectMoney(int32_t amount);
  /// Reward button: starts the two-minute ball booster once the row is full.
  void ActivateBooster();
  /// Reward button: unlocks ball colour number `newMax` once the row is full
  /// (each row its own colour, so no two rows pay the same).
  void UnlockProfileIcon(int32_t newMax);

  /// The row's fill fraction, progression / allProgression (not clamped).
  float FillFraction() const;
  /// "QUEST_PROGRESSION_" + id; made once per id, so the periodic save of
  /// every row builds no text.
  const std::string& ProgressionKey() const;
  /// "QUEST_COLLECTED_" + id.
  std::string CollectedKey() const;
  /// The type's name as written in the log ("destroyBlock"...).
  static const char* TypeName(Type type);

 private:
  /// ProgressionKey's text and the id it was made for.
  mutable std::string progressionKey_;
  mutable int32_t progressionKeyId_ = 0;

  /// The shared guard of the three rewards: full and not yet collected.
  bool CanCollect() const;
  /// Unlocks the row (and hides the cover) once the player level allows.
  void CheckUnlock();
};
