#pragma once
// BossProgression: the boss hit-point bar. Showing its object collects the
// boss's blocks after 0.15 seconds; every frame the bar shows the share of
// hit points left, and the first boss of the run that drops below 1% counts
// for the destroy-boss quests.
//
// Lives on GameManager::bossProgress; shown by a boss wave, hidden by the
// next normal wave.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class Block;
class GameObject;
class Image;

class BossProgression : public Behaviour<BossProgression> {
 public:
  /// Root of the current boss layout; written by GameManager::BossWave.
  Ref<GameObject> bossHolder;
  /// The bar (scene data); its fill fraction shows the boss's remaining hit points.
  Ref<Image> fillImage;
  /// The boss's blocks, collected 0.15 seconds after the bar is shown.
  std::vector<Ref<Block>> blocks;
  /// Sum of the boss's hit points at collection.
  float allHp = 0;
  /// Current sum.
  float currentHp = 0;
  /// The first fallen boss has been counted for the quests; never cleared.
  bool questCounted = false;

  /// Shown: the bar is full and the boss's blocks are collected shortly.
  void OnEnable() override;
  /// Shows the share of hit points left and counts the first fallen boss of the run.
  void Update() override;

  // Internal steps, public so that tests can drive them.
  /// Waits for the layout, then 0.15 s of game time, then collects its active blocks.
  Routine AssignBlocks();
  /// Sums the blocks' hit points; a block already gone counts with the hit points it had last.
  void GetHPs();

 private:
  /// Hit points last seen for each entry of `blocks` (a destroyed block reads as none).
  std::vector<float> lastHp_;
  bool collected_ = false;
};
