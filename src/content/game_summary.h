#pragma once
// GameSummary: watches a game being played and counts what happened — waves,
// blocks destroyed and blocks lost at the bottom, bosses met and beaten,
// laser beams fired, level-ups, game overs, upgrades bought and quests
// collected, interstitials and rewarded videos shown by the ad network and
// whether a banner was — without adding anything to the game's own
// components: it only reads what the screen shows (the live-block list, the
// level bar, the panels, the upgrade levels, the ad network's screens).
//
// Put it on a root object of the scene after the scene is built (GameApp and
// the autoplay tests do); it observes in LateUpdate, after every hit of the
// frame and before the end-of-frame destruction, so a block hit to zero is
// still there to be counted. Without a GameManager (the demo scene) every
// count stays 0. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Block;
class Laser;
class Level;
class Transform;

class GameSummary : public Behaviour<GameSummary> {
 public:
  /// What the game showed at the last observation, and what was counted so far.
  struct Counts {
    /// The player level and the money shown now.
    int32_t level = 0;
    Amount money;
    /// Waves started (the game's own wave number).
    int32_t waves = 0;
    /// Blocks that burst: seen with no hit points left before they went.
    int32_t blocksDestroyed = 0;
    /// Blocks that went with hit points left: through the bottom boundary
    /// (or cleared by the developers' clear-the-field key).
    int32_t blocksAtBottom = 0;
    /// Boss waves started (the boss bar showed), and those whose every block burst.
    int32_t bosses = 0;
    int32_t bossesDefeated = 0;
    /// Laser beams started.
    int32_t lasersFired = 0;
    /// Level-ups and game-over windows in this run.
    int32_t levelUps = 0;
    int32_t gameOvers = 0;
    /// Upgrade levels bought and quest rewards collected in this run.
    int32_t upgradesBought = 0;
    int32_t questsCollected = 0;
    /// What the ad network put on screen: interstitials, rewarded videos
    /// watched to their end, and whether a banner was ever shown.
    int32_t interstitialsShown = 0;
    int32_t rewardedCompleted = 0;
    bool bannerShown = false;
  };

  /// How the run went, measured by whoever ran the frames.
  struct RunFigures {
    /// The random seed and the frames run.
    uint32_t seed = 1;
    int64_t frames = 0;
    /// Seconds played on the frame clock (unscaled: panels stop the game's
    /// clock, not the run).
    double seconds = 0;
    /// The game's own clock (scaled time), which stands still while a
    /// level-up or game-over panel is open.
    double gameClockSeconds = 0;
    /// Wall-clock seconds the frames took.
    double wallSeconds = 0;
  };

  /// Observes the frame: after its hits, before its destruction.
  void LateUpdate() override;

  /// The counts so far; any time on the main thread.
  const Counts& counts() const { return counts_; }
  /// The summary printed at the end of a run: one "name: value" line each.
  std::string Format(const RunFigures& run) const;
  /// The same for given counts (the format test uses it without a game).
  static std::string Format(const Counts& counts, const RunFigures& run);

 private:
  struct TrackedBlock {
    Ref<Block> block;
    /// Index into bosses_ for a block of a boss layout, -1 otherwise.
    int32_t boss = -1;
  };
  struct TrackedBoss {
    int32_t remaining = 0;
    bool lost = false;
  };
  struct TrackedLaser {
    Ref<Laser> laser;
    bool wasInUsage = false;
  };
  struct TrackedQuest {
    Ref<Level> row;
    bool wasCollected = false;
  };

  /// A wave started this frame: track its blocks and lasers.
  void OnWaveStarted();
  void ObserveBlocks();
  void ObserveLasers();
  void ObserveEconomy();
  void ObserveQuests();
  void ObserveAds();

  Counts counts_;
  bool first_ = true;
  int32_t lastWaveNum_ = 0;
  int32_t lastLevel_ = 0;
  int32_t lastUpgradeLevels_ = 0;
  bool gameOverShown_ = false;
  std::vector<TrackedBlock> blocks_;
  std::vector<TrackedBoss> bosses_;
  std::vector<TrackedLaser> lasers_;
  /// The new wave's lasers, a list kept for the next wave.
  std::vector<Laser*> waveLasers_;
  std::vector<TrackedQuest> quests_;
};
