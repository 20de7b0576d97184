// The cues of a block reaching the bottom and the level bar's warning state.
#include <array>
#include <vector>

#include "economy/level_bar.h"
#include "content/danger_feedback.h"
#include "platform/engine/game_object.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

TEST(LevelBarWarning, IsOnWhileOneMoreBlockAtTheBottomWouldEndTheRunAndABlockIsNear) {
  struct Case {
    int32_t destroyedBlocks;
    float lowestAboveBottom;  // the lowest block's height over the bottom line
    bool warning;
  };
  // Below zero the run is already over; from five on a block leaves the
  // counter at zero or more; a block more than a row up is not yet a danger
  // (a low counter after a level-up or at a first start is no warning).
  const float row = DangerFeedback::kRowHeight;
  const Case cases[] = {
      {-2, 0.1f, false}, {0, 0.1f, true},      {1, row, true},         {4, 0.5f * row, true},
      {5, 0.1f, false},  {6, 0.1f, false},     {100, 0.1f, false},     {0, row + 0.05f, false},
      {3, 5.0f, false},  {0, 1e30f, false},    {4, -0.1f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DangerFeedback::IsWarning(c.destroyedBlocks, c.lowestAboveBottom), c.warning)
        << c.destroyedBlocks << " at " << c.lowestAboveBottom;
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
  EXPECT_FALSE(danger->warning()) << "the first wave is still far from the bottom";
  EXPECT_EQ(danger->warningGlow->color.a, 0);
  // The wave comes down until its lowest block is just within a row of the bottom.
  Transform* wave = GameManager::_instance->prevWaveCenter.get();
  ASSERT_NE(wave, nullptr);
  wave->Translate(Vector3(0, -(danger->LowestAboveBottom() - 0.9f * DangerFeedback::kRowHeight), 0));
  world->RunFrames(1);
  EXPECT_TRUE(danger->warning());
  EXPECT_GT(danger->warningGlow->color.a, 0.1f);
  EXPECT_GT(danger->bottomEdge->color.a, 0) << "a faint heartbeat on the edge too";
  SetCounter(12);
  EXPECT_FALSE(danger->warning());
  EXPECT_EQ(danger->warningGlow->color.a, 0);
}

TEST_F(DangerCues, PenaltyLabelsOfBlocksAtTheBottomTogetherNeverOverlap) {
  SetCounter(60);
  std::vector<Block*> blocks;
  for (const Ref<GameObject>& entry : GameManager::_instance->blocks)
    if (entry && blocks.size() < 8) blocks.push_back(entry->GetComponent<Block>());
  ASSERT_EQ(blocks.size(), 8u);
  // Eight at once, then two more a few frames later.
  for (size_t i = 0; i < 6; ++i) blocks[i]->HitBottom();
  world->RunFrames(3);
  for (size_t i = 6; i < 8; ++i) blocks[i]->HitBottom();
  world->RunFrames(2);
  std::vector<std::array<Vector3, 4>> shown;
  for (Transform* label : GameObject::Find("Penalties")->transform()->children())
    if (label->gameObject()->activeSelf()) shown.push_back(label->gameObject()->GetComponent<RectTransform>()->GetWorldCorners());
  ASSERT_EQ(shown.size(), 8u);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto& a = shown[i];
      const auto& b = shown[j];
      const bool overlap = a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
      EXPECT_FALSE(overlap) << "labels " << i << " and " << j;
    }
}

}  // namespace
}  // namespace scene_test
