// The autoplay bot on the main scene for ten minutes of play, with the
// game's invariants checked after every frame; and the summary's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/autoplay_bot.h"
#include "content/game_summary.h"
#include "content/game_app.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "play/ball.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "play/move_down.h"
#include "play/player.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "support/game_state_fixture.h"

namespace {

/// Balls the cannon may ever have: ten, plus the ball-count upgrade's cap.
constexpr int32_t kBallCap = 10 + Statistics::kMaxBallNumCap;

class AutoplayRun : public GameStateFixture {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    // Seed 1, as the headless demo of docs/options.md plays it.
    world = std::make_unique<World>(nullptr, 1);
    GameApp::AddHeadlessSystems(*world);
    RegisterGameScenes();
    SceneManager::LoadScene("main");
    GameObject* watcher = GameObject::Create("Autoplay");
    summary = watcher->AddComponent<GameSummary>();
    bot = watcher->AddComponent<AutoplayBot>();
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
  }

  /// The scene's objects at one moment, in two heaps: the waves (wave roots
  /// with everything still on them) and the rest, pooled balls left out.
  struct Census {
    int waveRoots = 0;
    int rest = 0;
  };
  static int Subtree(Transform* node) {
    int count = 1;
    for (Transform* child : node->children()) count += Subtree(child);
    return count;
  }
  Census Count() const {
    GameManager* gm = GameManager::_instance.get();
    std::set<const Transform*> waves, balls;
    for (MoveDown* mover : FindObjectsOfType<MoveDown>(true)) waves.insert(mover->transform());
    if (gm->prevWaveCenter) waves.insert(gm->prevWaveCenter.get());
    for (const Ref<GameObject>& block : gm->blocks) waves.insert(block->transform()->root());
    for (const Ref<GameObject>& ball : Player::_instance->ballPool) balls.insert(ball->transform());
    Census census;
    for (const auto& object : world->allObjects()) {
      if (!object || object->isTemplate() || object->transform()->parent()) continue;
      if (waves.count(object->transform())) census.waveRoots += 1;
      else if (!balls.count(object->transform())) census.rest += Subtree(object->transform());
    }
    return census;
  }

  /// What is wrong with the game now, or "" when every invariant holds.
  std::string Broken() const {
    GameManager* gm = GameManager::_instance.get();
    Player* player = Player::_instance.get();
    Statistics* stats = Statistics::_instance.get();
    if (!gm || !player || !stats) return "the scene lost a manager";
    for (const Ref<GameObject>& entry : gm->blocks) {
      if (!entry) return "a destroyed block is still listed";
      if (entry->isDestroyQueued()) return "a block on its way out is still listed: " + entry->name;
      if (!entry->activeInHierarchy()) return "a hidden block is listed: " + entry->name;
      Block* block = entry->GetComponent<Block>();
      if (!block) return "a listed object is no block: " + entry->name;
      if (block->hp <= Amount(0)) return "a listed block has no hit points left: " + block->hp.ToString();
    }
    int32_t active = 0;
    for (const Ref<GameObject>& ball : player->ballPool) {
      if (!ball) return "a pooled ball was destroyed";
      if (ball->activeSelf()) ++active;
    }
    if (active != player->ballsInGame)
      return "balls in game " + std::to_string(player->ballsInGame) + " but " + std::to_string(active) + " active";
    if (static_cast<int32_t>(player->ballPool.size()) > std::min(stats->maxBallNum, kBallCap))
      return "the pool holds " + std::to_string(player->ballPool.size()) + " balls, more than the cap " +
             std::to_string(stats->maxBallNum);
    if (stats->money < Amount(0)) return "money went negative: " + stats->money.ToString();
    return "";
  }

  bool Logged(const std::string& text) const {
    return std::any_of(log.entries().begin(), log.entries().end(),
                       [&](const auto& entry) { return entry.line.find(text) != std::string::npos; });
  }

  std::unique_ptr<World> world;
  GameSummary* summary = nullptr;
  AutoplayBot* bot = nullptr;
};

TEST_F(AutoplayRun, TenMinutesOfPlayKeepTheGameWhole) {
  constexpr int kFrames = 10 * 60 * 60;
  std::vector<Census> atWaveStart;
  int32_t lastWave = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    world->Frame();
    std::string broken = Broken();
    ASSERT_EQ(broken, "") << "after frame " << frame;
    int32_t wave = GameManager::_instance->waveNum;
    if (wave != lastWave) {
      lastWave = wave;
      atWaveStart.push_back(Count());
    }
  }

  const GameSummary::Counts& counts = summary->counts();
  const AutoplayBot::Actions& actions = bot->actions();
  // The bot played: waves came and went, blocks burst, money was spent.
  EXPECT_GE(counts.waves, 6);
  EXPECT_GE(counts.blocksDestroyed, 200);
  EXPECT_GE(counts.upgradesBought, 5);
  EXPECT_GE(counts.levelUps, 1);
  EXPECT_GE(counts.questsCollected, 1);
  EXPECT_GT(actions.blockTaps, 0);
  EXPECT_GT(actions.aimHolds, 0);
  // Every level-up window and every ad was closed again: the game's clock
  // ran on, but for the time ads covered it.
  const SimulatedAdNetwork::Totals& ads = world->GetSystem<SimulatedAdNetwork>()->totals();
  EXPECT_GT(world->time().time + ads.secondsOnScreen, 0.9 * world->time().unscaledTime);
  // The bot watched as a player would: videos paid, the banner showed, and
  // after five minutes of play an interstitial was asked for. It shows unless
  // another ad (the bot watches many videos) closed within the between-ads
  // delay: then the network's own rule, not a broken flow, keeps it off.
  EXPECT_TRUE(Logged("### [ADS]: Show Interstitial ..."));
  if (counts.interstitialsShown == 0) {
    EXPECT_TRUE(Logged("Showing NOT ALLOWED BY INTERVALS"));
  }
  EXPECT_GE(counts.rewardedCompleted, 1);
  EXPECT_TRUE(counts.bannerShown);
  EXPECT_GE(actions.adCloses, counts.interstitialsShown);

  // Nothing piles up from wave to wave: a wave start finds at most the
  // waves still falling, and beside them (balls apart, which the pool keeps)
  // the same scene as at the first wave, give or take a few effects.
  ASSERT_GE(atWaveStart.size(), 4u);
  for (size_t i = 0; i < atWaveStart.size(); ++i) {
    EXPECT_LE(atWaveStart[i].waveRoots, 3) << "wave " << i + 1;
    EXPECT_LE(atWaveStart[i].rest, atWaveStart[0].rest + 12) << "wave " << i + 1;
  }

  for (const auto& entry : log.entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.line;
}

TEST(GameSummaryFormat, NamesEveryFigureOnItsOwnLine) {
  GameSummary::Counts counts;
  counts.level = 3;
  counts.money = Amount(12350);
  counts.waves = 10;
  counts.blocksDestroyed = 363;
  counts.blocksAtBottom = 2;
  counts.bosses = 2;
  counts.bossesDefeated = 1;
  counts.lasersFired = 140;
  counts.levelUps = 3;
  counts.gameOvers = 1;
  counts.upgradesBought = 22;
  counts.questsCollected = 6;
  GameSummary::RunFigures run;
  run.seed = 7;
  run.frames = 18000;
  run.seconds = 300;
  run.gameClockSeconds = 298.1;
  run.wallSeconds = 2.5;
  EXPECT_EQ(GameSummary::Format(counts, run),
            "seed: 7\n"
            "frames: 18000\n"
            "seconds played: 300.00\n"
            "game clock: 298.10 s\n"
            "level: 3\n"
            "money: 12350 (12.3K)\n"
            "waves: 10\n"
            "blocks destroyed: 363\n"
            "blocks at the bottom: 2\n"
            "bosses: 2 (1 defeated)\n"
            "lasers fired: 140\n"
            "level-ups: 3\n"
            "game overs: 1\n"
            "upgrades bought: 22\n"
            "quests collected: 6\n"
            "interstitials shown: 0\n"
            "rewarded videos completed: 0\n"
            "banner shown: no\n"
            "wall time: 2.500 s\n"
            "speed: 120.0 game seconds per wall second\n");

  // A run too short to time says so instead of dividing by zero.
  run.wallSeconds = 0;
  std::string text = GameSummary::Format(counts, run);
  EXPECT_NE(text.find("\nspeed: -\n"), std::string::npos) << text;
}

}  // namespace
