// The novice bot on the main scene: it plays as a first-time player (late,
// off target, slow to shop, no videos) and is the same for the same seed;
// and on the panels it takes only their own buttons, or the game-over
// panel's video offer once the panel has one.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/game_app.h"
#include "content/game_summary.h"
#include "content/novice_bot.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "play/game_manager.h"
#include "support/game_state_fixture.h"

namespace {

class NoviceRun : public GameStateFixture {
 protected:
  /// A fresh game: a new save too, so an earlier run's progress is not loaded.
  void Start(uint32_t seed) {
    prefs = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(prefs.get());
    Screen::Set(540, 960);
    world = std::make_unique<World>(nullptr, seed);
    GameApp::AddHeadlessSystems(*world);
    RegisterGameScenes();
    SceneManager::LoadScene("main");
    GameObject* watcher = GameObject::Create("Autoplay");
    summary = watcher->AddComponent<GameSummary>();
    bot = watcher->AddComponent<NoviceBot>();
    bot->Seed(seed);
  }
  void TearDown() override {
    if (!world) return;
    world->Shutdown();
    world.reset();
  }
  static int32_t UpgradeLevels() {
    Statistics* s = Statistics::_instance.get();
    return s->maxBallNumLevel + s->damageLevel + s->tapDamageLevel + s->ballSpeedLevel + s->offlineLevel +
           s->fireRateLevel;
  }
  static GameObject* Lowest() {
    GameObject* lowest = nullptr;
    for (const Ref<GameObject>& block : GameManager::_instance->blocks)
      if (block && block->activeInHierarchy() &&
          (!lowest || block->transform()->position().y < lowest->transform()->position().y))
        lowest = block.get();
    return lowest;
  }

  std::unique_ptr<World> world;
  GameSummary* summary = nullptr;
  NoviceBot* bot = nullptr;
};

TEST_F(NoviceRun, FiveMinutesPlayedAsAFirstTimePlayer) {
  Start(3);
  constexpr int kFrames = 5 * 60 * 60;
  std::vector<double> upgradesAt;
  int32_t levels = UpgradeLevels();
  int32_t taps = 0;
  int32_t framesOffLowest = 0, framesAiming = 0;
  // When each block was first seen below the tap line.
  std::map<const GameObject*, double> lowSince;
  for (int frame = 1; frame <= kFrames; ++frame) {
    world->Frame();
    const double now = Time::unscaledTime();
    for (const Ref<GameObject>& block : GameManager::_instance->blocks)
      if (block && block->transform()->position().y < bot->tapLine) lowSince.emplace(block.get(), now);
    if (bot->actions().blockTaps > taps) {
      taps = bot->actions().blockTaps;
      // The tap went to the lowest block, which had been low for the
      // bot's reaction time at least.
      GameObject* lowest = Lowest();
      ASSERT_NE(lowest, nullptr);
      ASSERT_TRUE(lowSince.count(lowest)) << "frame " << frame;
      EXPECT_GE(now - lowSince[lowest], bot->reaction - 1e-3) << "frame " << frame;
    }
    if (int32_t now_levels = UpgradeLevels(); now_levels > levels) {
      EXPECT_EQ(now_levels, levels + 1) << "two upgrades at once, frame " << frame;
      levels = now_levels;
      upgradesAt.push_back(now);
    }
    if (GameObject* target = bot->target()) {
      framesAiming += 1;
      if (target != Lowest()) framesOffLowest += 1;
    }
  }
  // It played and progressed.
  const GameSummary::Counts& counts = summary->counts();
  EXPECT_GE(counts.blocksDestroyed, 100);
  EXPECT_GE(counts.upgradesBought, 3);
  // Upgrades a while apart.
  for (size_t i = 1; i < upgradesAt.size(); ++i)
    EXPECT_GE(upgradesAt[i] - upgradesAt[i - 1], bot->upgradeInterval - 1e-3) << "upgrade " << i;
  // Often aimed at another block than the lowest.
  ASSERT_GT(framesAiming, kFrames / 2);
  EXPECT_GT(framesOffLowest, framesAiming / 5);
  // About a fifth of its taps on blocks missed.
  ASSERT_GE(bot->actions().blockTaps, 40);
  const double missed = static_cast<double>(bot->missedTaps()) / bot->actions().blockTaps;
  EXPECT_GT(missed, 0.1);
  EXPECT_LT(missed, 0.3);
  // No video, though the game offered them all along.
  EXPECT_EQ(bot->actions().videoPresses, 0);
  EXPECT_EQ(world->GetSystem<SimulatedAdNetwork>()->totals().rewardsGranted, 0);
}

TEST_F(NoviceRun, TheSameSeedPlaysTheSameGame) {
  auto play = [this](uint32_t seed) {
    Start(seed);
    for (int frame = 0; frame < 90 * 60; ++frame) world->Frame();
    GameSummary::RunFigures run;
    const std::string text = summary->Format(run) + std::to_string(bot->missedTaps()) + " missed, " +
                             std::to_string(bot->actions().blockTaps) + " taps";
    TearDown();
    return text;
  };
  const std::string first = play(8);
  EXPECT_EQ(play(8), first);
}

TEST_F(NoviceRun, OnAPanelItTakesThePanelsOwnButtonOrTheGameOverVideoOffer) {
  struct Case {
    const char* name;
    bool levelUp;
    bool offer;
    const char* pressed;
  };
  const Case cases[] = {{"level-up", true, false, "Continue"},
                        {"game over without the video offer", false, false, "Continue"},
                        {"game over with the video offer", false, true, NoviceBot::kGameOverVideoOffer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    LevelBar* bar = LevelBar::_instance.get();
    GameObject* panel = c.levelUp ? bar->upgradePanel.get() : bar->gameOverPanel.get();
    // Until the splash has lifted, the game's interface shows and the first wave is in.
    GameObject* interface = panel->transform()->parent()->gameObject();
    auto playing = [&] { return interface->activeInHierarchy() && GameManager::_instance->waveNum >= 1; };
    for (int frame = 0; frame < 30 * 60 && !playing(); ++frame) world->Frame();
    ASSERT_TRUE(playing());
    Button* own = nullptr;
    for (Button* button : panel->GetComponentsInChildren<Button>(true))
      if (button->gameObject()->name == "Continue") own = button;
    ASSERT_NE(own, nullptr);
    // Without the offer: the panel as it is while no video can be shown.
    for (Button* button : panel->GetComponentsInChildren<Button>(true))
      if (button->gameObject()->name == NoviceBot::kGameOverVideoOffer) button->gameObject()->SetActive(c.offer);
    std::vector<std::string> pressed;
    for (Button* button : panel->GetComponentsInChildren<Button>(true)) {
      const std::string name = button->gameObject()->name;
      button->onClick.Add([&pressed, name] { pressed.push_back(name); });
    }
    if (c.levelUp) bar->destroyedBlocks = bar->allBlocksToUpgrade;
    else bar->destroyedBlocks = -1;
    bool opened = false;
    for (int frame = 0; frame < 5 * 60 && pressed.empty(); ++frame) {
      world->Frame();
      opened = opened || panel->activeInHierarchy();
    }
    EXPECT_TRUE(opened);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], c.pressed);
    TearDown();
  }
}

}  // namespace
