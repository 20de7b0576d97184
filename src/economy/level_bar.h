#pragma once
// LevelBar: counts destroyed blocks toward the next player level. A full bar
// raises the level, pays a coin bonus and opens the level-up panel with time
// stopped; blocks at the bottom that drive the counter below zero open the
// game-over panel. It also offers sharing the game for a one-off gift.
//
// One per scene, reached through `_instance`. Main thread only. Blocks tell
// it what became of them (BlockDestroyed, BlockAtBottom).

#include <cstdint>
#include <functional>
#include <string>

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

class GameObject;
class Image;
class Text;

class LevelBar : public Behaviour<LevelBar> {
 public:
  /// Preference key of the player level.
  static constexpr const char* kCurrentLevelKey = "CURRENT_LEVEL";
  /// What a share pays, once, on the next pause or resume.
  static constexpr int32_t kShareGift = 25000;
  /// Highest level a save may hold: far beyond what play reaches, and low
  /// enough that the bar's sums stay within 32 bits.
  static constexpr int32_t kMaxLevel = 1000000;
  /// Highest destroyed-block count a save may hold (a bar needs at most 850).
  static constexpr int32_t kMaxDestroyedBlocks = 1000000;
  /// What one block at the bottom costs the counter.
  static constexpr int32_t kBottomCost = 5;

  /// The one LevelBar of the scene; set in Awake, none once it is gone.
  inline static Ref<LevelBar> _instance;

  /// The bar; its fill fraction shows progress.
  Ref<Image> fillImage;
  /// "LEVEL  " (two spaces) and the level.
  Ref<Text> lv1;
  /// Hidden at start and at every level-up; a level-up is taken only while hidden.
  Ref<GameObject> upgradeButton;
  /// Progress toward the next level.
  int32_t destroyedBlocks = 0;
  /// Player level, from 0.
  int32_t level = 0;
  /// Blocks needed for the next level.
  int32_t allBlocksToUpgrade = 10;
  /// Shown at a level-up (the level-up panel and its effect).
  Ref<GameObject> upgradePanel;
  Ref<GameObject> upgradeEffect;
  /// Shown at game over (the game-over panel and its effect).
  Ref<GameObject> gameOverPanel;
  Ref<GameObject> gameOverEffect;
  /// The level-up coin bonus, short display.
  Ref<Text> upgradeBonus;
  /// "destroyed / needed".
  Ref<Text> progress;
  /// The share button.
  Ref<GameObject> share;
  /// A share was started and has not yet paid its gift.
  bool sharing = false;
  /// Raised after each level-up has been saved, with the new level.
  Event<int32_t> onLevelUp;

  /// Registers `_instance`.
  void Awake() override;
  /// Loads the level and the counter and sizes the bar.
  void Start() override;
  /// Fills the bar; takes a level-up or a game over when due.
  void Update() override;
  /// A pending share pays its gift when the app is paused or resumed.
  void OnApplicationPause(bool paused) override;

  /// A block was destroyed: one more toward the next level.
  void BlockDestroyed();
  /// A block reached the bottom: it costs kBottomCost, unless the counter
  /// is already negative (a game over is pending). Whether it cost.
  bool BlockAtBottom();

  /// The coin bonus of the current level: max(850 x level^2, 800). Logs it.
  Amount GetCoinsForLevel();
  /// Performs a level-up: panel, bonus, bar reset, quests; the level, the
  /// reset counter and the money with the bonus are saved together.
  void OnUpgrade();
  /// Game over: the counter restarts at 5, the game-over panel shows.
  void OnGameOver();
  /// Button: offers twice the level bonus as a rewarded video.
  void DoubleMoney();
  /// The same; `done` hears how the video ended (true: watched and paid).
  void DoubleMoney(std::function<void(bool)> done);
  /// Button: pays the level bonus once more.
  void AddMoney();
  /// Button: restarts time after a level-up or game over.
  void SetTimeScaleBack();
  /// Button: opens the share sheet with the store link; the gift follows.
  void Share();
  /// The shared power helper, offered here under its usual name.
  static Amount DecPow(Amount num, int32_t p);

  /// Blocks needed after reaching `level`: min(15 (level / 15) + 10 level, 750) + 100.
  static int32_t BlocksToUpgrade(int32_t level);
  /// The share text: the store address setting ending in "details?id=" (added
  /// when the setting leaves it out), then the application identifier.
  static std::string ShareText();

 private:
  /// Shows "LEVEL  " and the level on `lv1`.
  void ShowLevel();
  /// Sets the bar's fill fraction when there is a bar.
  void SetFill(float fraction);
};
