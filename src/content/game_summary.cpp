/*
 * Watches the running game from outside and turns what it sees into the counts printed at the end
 * of a run. The game reports no events to it: LateUpdate compares the current state with what the
 * previous call remembered, and a difference becomes a count. A new wave is recorded before the
 * other checks, since it fills the block, laser and boss lists they walk. Format then joins the
 * counts with the run's own figures as text.
 */
#include "content/game_summary.h"

#include <cstdio>

#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "play/laser.h"

void GameSummary::ObserveAds() {
  SimulatedAdNetwork* network = World::Current().GetSystem<SimulatedAdNetwork>();
  if (!network) return;
  const SimulatedAdNetwork::Totals& totals = network->totals();
  counts_.interstitialsShown = totals.interstitialsShown;
  counts_.rewardedCompleted = totals.rewardsGranted;
  // Stays true once the banner has been seen, while the two totals above are overwritten with the
  // network's own figures.
  counts_.bannerShown = counts_.bannerShown || network->isBannerShown();
}

void GameSummary::LateUpdate() {
  GameManager* gm = GameManager::_instance.get();
  // The first call takes the starting values, so levels, upgrades and rewards already there do not
  // count as gained in this run.
  if (first_) {
    first_ = false;
    if (gm) lastWaveNum_ = gm->waveNum;
    if (LevelBar* bar = LevelBar::_instance.get()) lastLevel_ = bar->level;
    if (Statistics* stats = Statistics::_instance.get()) {
      // Must add up the same six levels as ObserveEconomy, or its first comparison would count
      // purchases nobody made.
      lastUpgradeLevels_ = stats->maxBallNumLevel + stats->damageLevel + stats->tapDamageLevel +
                           stats->ballSpeedLevel + stats->offlineLevel + stats->fireRateLevel;
      for (const Ref<Level>& row : stats->levels) quests_.push_back({row, row && row->rewardCollected});
    }
    // Room for several waves on the field and a run's bosses: watching
    // allocates nothing during play.
    blocks_.reserve(512);
    lasers_.reserve(128);
    bosses_.reserve(256);
  }
  if (gm && gm->waveNum != lastWaveNum_) {
    lastWaveNum_ = gm->waveNum;
    OnWaveStarted();
  }
  if (gm) counts_.waves = gm->waveNum;
  ObserveBlocks();
  ObserveLasers();
  ObserveEconomy();
  ObserveQuests();
  ObserveAds();
}

void GameSummary::OnWaveStarted() {
  GameManager* gm = GameManager::_instance.get();
  Transform* root = gm->prevWaveCenter.get();
  if (!root) return;
  // A boss wave shows the boss bar; a normal wave hides it.
  bool boss = gm->bossProgress && gm->bossProgress->activeSelf();
  int32_t bossIndex = -1;
  if (boss) {
    // An index rather than a pointer, because push_back may move the entries once the reserved
    // room is used up. Blocks of a normal wave keep -1.
    bossIndex = static_cast<int32_t>(bosses_.size());
    bosses_.push_back({});
    counts_.bosses += 1;
  }
  // The wave's blocks were just appended to the live list: walk it from the
  // end while its entries belong to the new root.
  for (auto it = gm->blocks.rbegin(); it != gm->blocks.rend(); ++it) {
    GameObject* object = it->get();
    if (!object) continue;
    if (object->transform()->root() != root) break;
    if (Block* block = object->GetComponent<Block>()) {
      blocks_.push_back({block, bossIndex});
      if (boss) bosses_[bossIndex].remaining += 1;
    }
  }
  root->gameObject()->GetComponentsInChildren(waveLasers_, true);
  // Stores the present state, so a laser already in use when its wave is recorded does not count
  // as fired.
  for (Laser* laser : waveLasers_)
    lasers_.push_back({laser, laser->inUsage});
}

void GameSummary::ObserveBlocks() {
  for (size_t i = 0; i < blocks_.size();) {
    TrackedBlock& tracked = blocks_[i];
    bool gone = false;
    if (!tracked.block) {
      // Gone without reaching zero: it fell through the bottom.
      counts_.blocksAtBottom += 1;
      if (tracked.boss >= 0) bosses_[tracked.boss].lost = true;
      gone = true;
    } else if (tracked.block->hp <= Amount(0)) {
      // The entry is dropped below in the same pass, so a block that lingers with no hp left
      // counts only once.
      counts_.blocksDestroyed += 1;
      gone = true;
    }
    if (!gone) {
      ++i;
      continue;
    }
    if (tracked.boss >= 0) {
      TrackedBoss& boss = bosses_[tracked.boss];
      boss.remaining -= 1;
      // One fallen block spoils the boss: of three blocks, two destroyed and one fallen bring
      // remaining to 0 with lost set, and no defeat is counted.
      if (boss.remaining == 0 && !boss.lost) counts_.bossesDefeated += 1;
    }
    // The last entry fills the gap, so i does not advance and the moved entry is examined next.
    // The order of the list is not kept.
    tracked = blocks_.back();
    blocks_.pop_back();
  }
}

void GameSummary::ObserveLasers() {
  for (size_t i = 0; i < lasers_.size();) {
    TrackedLaser& tracked = lasers_[i];
    if (!tracked.laser) {
      tracked = lasers_.back();
      lasers_.pop_back();
      continue;
    }
    bool inUsage = tracked.laser->inUsage;
    // Counts the change from idle to in use, so a laser in use for 50 frames in a row adds one.
    if (inUsage && !tracked.wasInUsage) counts_.lasersFired += 1;
    tracked.wasInUsage = inUsage;
    ++i;
  }
}

void GameSummary::ObserveEconomy() {
  if (LevelBar* bar = LevelBar::_instance.get()) {
    // A drop adds nothing but becomes the new base: levels 5, 1 and 3 in successive frames add 2.
    if (bar->level > lastLevel_) counts_.levelUps += bar->level - lastLevel_;
    lastLevel_ = bar->level;
    counts_.level = bar->level;
    bool shown = bar->gameOverPanel && bar->gameOverPanel->activeInHierarchy();
    if (shown && !gameOverShown_) counts_.gameOvers += 1;
    gameOverShown_ = shown;
  }
  if (Statistics* stats = Statistics::_instance.get()) {
    counts_.money = stats->money;
    int32_t levels = stats->maxBallNumLevel + stats->damageLevel + stats->tapDamageLevel + stats->ballSpeedLevel +
                     stats->offlineLevel + stats->fireRateLevel;
    if (levels > lastUpgradeLevels_) counts_.upgradesBought += levels - lastUpgradeLevels_;
    lastUpgradeLevels_ = levels;
  }
}

void GameSummary::ObserveQuests() {
  for (TrackedQuest& quest : quests_) {
    if (!quest.row) continue;
    bool collected = quest.row->rewardCollected;
    // A row loaded as collected from an earlier run carries the collected
    // progress; only rewards taken in this run count.
    if (collected && !quest.wasCollected && quest.row->progression != Level::kCollectedProgression)
      counts_.questsCollected += 1;
    // Updated even when the reward was not counted, so a row is judged only in the frame its flag
    // turns true.
    quest.wasCollected = collected;
  }
}

std::string GameSummary::Format(const RunFigures& run) const { return Format(counts_, run); }

std::string GameSummary::Format(const Counts& c, const RunFigures& run) {
  char line[160];
  std::string out;
  auto add = [&](const char* format, auto... values) {
    // Text beyond 159 characters is cut off, so formats must stay short; the money line bypasses
    // this buffer.
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  add("seed: %u\n", run.seed);
  add("frames: %lld\n", static_cast<long long>(run.frames));
  add("seconds played: %.2f\n", run.seconds);
  add("game clock: %.2f s\n", run.gameClockSeconds);
  add("level: %d\n", c.level);
  out += "money: " + c.money.ToString() + " (" + AmountDisplay::GetSuffix(c.money) + ")\n";
  add("waves: %d\n", c.waves);
  add("blocks destroyed: %d\n", c.blocksDestroyed);
  add("blocks at the bottom: %d\n", c.blocksAtBottom);
  add("bosses: %d (%d defeated)\n", c.bosses, c.bossesDefeated);
  add("lasers fired: %d\n", c.lasersFired);
  add("level-ups: %d\n", c.levelUps);
  add("game overs: %d\n", c.gameOvers);
  add("upgrades bought: %d\n", c.upgradesBought);
  add("quests collected: %d\n", c.questsCollected);
  add("interstitials shown: %d\n", c.interstitialsShown);
  add("rewarded videos completed: %d\n", c.rewardedCompleted);
  add("banner shown: %s\n", c.bannerShown ? "yes" : "no");
  add("wall time: %.3f s\n", run.wallSeconds);
  // Guards the division: 10 seconds played in 0.5 wall seconds print 20.0, and no measured time
  // prints a dash.
  if (run.wallSeconds > 0) add("speed: %.1f game seconds per wall second\n", run.seconds / run.wallSeconds);
  else add("speed: -\n");
  return out;
}
