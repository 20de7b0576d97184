// The cues of a block reaching the bottom and the level bar's warning state.
#include "economy/level_bar.h"
#include "content/danger_feedback.h"
#include "platform/engine/game_object.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

TEST(LevelBarWarning, IsOnWhileOneMoreBlockAtTheBottomWouldEndTheRun) {
  struct Case {
    int32_t destroyedBlocks;
    bool warning;
  };
  // Below zero the run is already over; from five on a block leaves the counter at zero or more.
  for (const Case& c : {Case{-2, false}, Case{0, true}, Case{1, true}, Case{4, true}, Case{5, false},
                        Case{6, false}, Case{100, false}})
    EXPECT_EQ(DangerFeedback::IsWarning(c.destroyedBlocks), c.warning) << c.destroyedBlocks;
}

class DangerCues : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    SkipSplashAndHoldTheGame();
    danger = GameObject::Find("Game")->GetComponent<DangerFeedback>();
    ASSERT_NE(danger, nullptr);
    home = danger->levelBar->anchoredPosition();
  }
  void SetCounter(int32_t value) {
    LevelBar::_instance->destroyedBlocks = value;
    world->RunFrames(1);
  }
  DangerFeedback* danger = nullptr;
  Vector2 home;
};

TEST_F(DangerCues, ABlockAtTheBottomFlashesTheEdgeAndShakesTheBarForAMoment) {
  SetCounter(40);
  EXPECT_FALSE(danger->warning());
  EXPECT_EQ(danger->bottomEdge->color.a, 0);

  SetCounter(35);
  EXPECT_GT(danger->cueLeft(), 0);
  EXPECT_GT(danger->bottomEdge->color.a, 0.8f);
  bool moved = false;
  for (int i = 0; i < 10; ++i, world->RunFrames(1))
    moved = moved || danger->levelBar->anchoredPosition().x != home.x;
  EXPECT_TRUE(moved) << "the bar shakes";

  // Over after the cue, with the bar back in its place; the counter rising does nothing.
  world->RunFrames(60);
  SetCounter(36);
  EXPECT_EQ(danger->cueLeft(), 0);
  EXPECT_EQ(danger->bottomEdge->color.a, 0);
  EXPECT_EQ(danger->levelBar->anchoredPosition().x, home.x);
}

TEST_F(DangerCues, TheBarGlowsWhileTheNextBlockWouldEndTheRun) {
  SetCounter(3);
  EXPECT_TRUE(danger->warning());
  EXPECT_GT(danger->warningGlow->color.a, 0.1f);
  EXPECT_GT(danger->bottomEdge->color.a, 0) << "a faint heartbeat on the edge too";
  SetCounter(12);
  EXPECT_FALSE(danger->warning());
  EXPECT_EQ(danger->warningGlow->color.a, 0);
}

}  // namespace
}  // namespace scene_test
