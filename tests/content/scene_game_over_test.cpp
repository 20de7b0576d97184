// The way back from a game over: beside TRY AGAIN the game-over window
// offers a rewarded video that, watched to its end, clears the blocks of the
// field's lowest third and goes on; nothing is paid for them. A skipped or
// failed video leaves the window and the field as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adnetworks/ad_networks_manager.h"
#include "content/scene_builder.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/services/simulated_ads/house_ad_screen.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

enum class Video { Watched, Skipped, Failed };

struct Case {
  const char* name;
  Video video;
};

class GameOverVideo : public MainSceneFixture, public testing::WithParamInterface<Case> {
 protected:
  /// The height a third of the way from the bottom boundary up to the top panel.
  static float ThirdLine() {
    const float bottom = GameObject::Find("Bottom Boundary")->transform()->position().y;
    const auto corners = GameObject::Find("Top Panel")->GetComponent<RectTransform>()->GetWorldCorners();
    const float top = Camera::main()->ScreenToWorldPoint(corners[0]).y;
    return bottom + (top - bottom) / 3;
  }
  static std::vector<float> BlockHeights() {
    std::vector<float> heights;
    for (const Ref<GameObject>& block : GameManager::_instance->blocks)
      if (block) heights.push_back(block->transform()->position().y);
    return heights;
  }
  int32_t QuestProgress() const {
    int32_t sum = 0;
    for (const Ref<Level>& row : Statistics::_instance->levels) sum += row->progression;
    return sum;
  }
};

TEST_P(GameOverVideo, ClearsOnlyTheLowestThirdOnceWatchedAndPaysNothing) {
  SimulatedAdNetwork* network = systems.ads;
  ASSERT_NE(network, nullptr);
  // A failed video: the network is unreachable, so no video ever loads.
  if (GetParam().video == Video::Failed) network->SetOnlineCheck([] { return false; });
  world->RunGameSeconds(3.2);
  auto* ads = AdNetworks::AdNetworksManager::instance();
  if (GetParam().video != Video::Failed) {
    for (int i = 0; i < 60 * 60 && !(ads->IsInitialized() && ads->RewardedVideoLoaded("")); ++i) world->Frame();
    ASSERT_TRUE(ads->RewardedVideoLoaded(""));
  } else {
    world->RunGameSeconds(10);
    ASSERT_FALSE(ads->RewardedVideoLoaded(""));
  }
  // The first wave stands across the line: its two lower rows under it,
  // the others above, and none yet at the bottom.
  GameManager* gm = GameManager::_instance.get();
  gm->Pause(true);
  ASSERT_TRUE(gm->prevWaveCenter);
  const float line = ThirdLine();
  gm->prevWaveCenter->SetPosition(Vector3(gm->prevWaveCenter->position().x, line + 1.0f, 0));
  world->RunFrames(1);
  const std::vector<float> before = BlockHeights();
  const auto below = std::count_if(before.begin(), before.end(), [line](float y) { return y < line; });
  ASSERT_GT(below, 0);
  ASSERT_LT(below, static_cast<long>(before.size()));

  LevelBar* bar = LevelBar::_instance.get();
  bar->destroyedBlocks = -1;
  world->RunFrames(2);
  ASSERT_TRUE(bar->gameOverPanel->activeSelf());
  ASSERT_EQ(Time::timeScale(), 0);
  const Amount money = Statistics::_instance->money;
  const int32_t counter = bar->destroyedBlocks;
  const int32_t quests = QuestProgress();

  Press(SceneBuilder::kClearBottomVideo, 1);
  for (int i = 0; i < 10 && !network->screen(); ++i) world->Frame();
  if (GetParam().video == Video::Failed) {
    EXPECT_EQ(network->screen(), nullptr);
    world->RunFrames(6 * 60);
  } else {
    HouseAdScreen* screen = network->screen();
    ASSERT_NE(screen, nullptr);
    if (GetParam().video == Video::Watched) {
      world->RunFrames(static_cast<int>(20 * 60));
      ASSERT_TRUE(screen->isCloseShown());
      screen->closeButton()->Press();
    } else {
      world->RunFrames(6 * 60);
      screen->skipButton()->Press();
    }
    world->RunFrames(3);
    EXPECT_EQ(network->screen(), nullptr);
  }
  world->RunFrames(2);

  EXPECT_EQ(Statistics::_instance->money, money) << "nothing is paid";
  EXPECT_EQ(bar->destroyedBlocks, counter) << "nothing is counted";
  EXPECT_EQ(QuestProgress(), quests) << "no quest credit";
  const std::vector<float> after = BlockHeights();
  if (GetParam().video == Video::Watched) {
    EXPECT_FALSE(bar->gameOverPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(after.size(), before.size() - static_cast<size_t>(below));
    for (float y : after) EXPECT_GE(y, line) << "only the lowest third is cleared";
  } else {
    EXPECT_TRUE(bar->gameOverPanel->activeSelf()) << "the window is as it was";
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(after, before) << "the field is as it was";
    // TRY AGAIN still goes on with the field as it is.
    Press("Continue", 2);
    EXPECT_FALSE(bar->gameOverPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(BlockHeights().size(), before.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Videos, GameOverVideo,
                         testing::Values(Case{"Watched", Video::Watched}, Case{"Skipped", Video::Skipped},
                                         Case{"Failed", Video::Failed}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
