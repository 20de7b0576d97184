// The level-up and boss-defeated moments: each one appears when it happens,
// says what happened, and is gone after its time; a boss that got away at
// the bottom is no moment.
#include <string>
#include <vector>

#include "economy/level_bar.h"
#include "content/boss_health_mark.h"
#include "content/moment_feedback.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/game_object.h"
#include "play/block.h"
#include "play/boss_progression.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class Moments : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    SkipSplashAndHoldTheGame();
    GameObject* layer = GameObject::Find("Moments");
    ASSERT_NE(layer, nullptr);
    moment = layer->GetComponent<MomentFeedback>();
    ASSERT_NE(moment, nullptr);
  }

  int ConfettiShown() const {
    int shown = 0;
    for (const Ref<RectTransform>& piece : moment->confetti) shown += piece && piece->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  }


  /// The moment is on screen: banner, flash and confetti.
  void ExpectShown(MomentFeedback::Kind kind, const std::string& banner) {
    EXPECT_EQ(moment->showing(), kind);
    ASSERT_TRUE(moment->banner);
    EXPECT_TRUE(moment->banner->gameObject()->activeInHierarchy());
    EXPECT_EQ(moment->banner->text, banner);
    EXPECT_GT(moment->flash->color.a, 0.3f);
    EXPECT_EQ(ConfettiShown(), static_cast<int>(moment->confetti.size()));
  }

  /// Nothing of a moment is left.
  void ExpectGone() {
    EXPECT_EQ(moment->showing(), MomentFeedback::Kind::None);
    EXPECT_FALSE(moment->banner->gameObject()->activeSelf());
    EXPECT_FALSE(moment->flash->gameObject()->activeSelf());
    EXPECT_EQ(ConfettiShown(), 0);
  }

  void RunPastTheMoment() { world->RunFrames(static_cast<int>(MomentFeedback::kMomentTime * 60) + 2); }

  MomentFeedback* moment = nullptr;
};

TEST_F(Moments, ALevelUpShowsItsMomentOverTheStoppedGameAndThenGoes) {
  ExpectGone();
  LevelBar* bar = LevelBar::_instance.get();
  bar->destroyedBlocks = LevelBar::BlocksToUpgrade(bar->level);
  world->RunFrames(1);
  ExpectShown(MomentFeedback::Kind::LevelUp, "LEVEL 1");
  EXPECT_EQ(Played("levelup"), 1);
  ASSERT_TRUE(bar->upgradePanel->activeSelf()) << "the level-up window stops the game";

  // The confetti flies although the game's clock stands still.
  const Vector2 launched = moment->confetti.front()->anchoredPosition();
  world->RunFrames(10);
  EXPECT_NE(moment->confetti.front()->anchoredPosition().x, launched.x);
  EXPECT_LT(moment->flash->color.a, 0.3f) << "the flash is brief";

  RunPastTheMoment();
  ExpectGone();
}

TEST_F(Moments, ABossIsAnnouncedAsItComesInAndShowsItsFallOnlyWhenItIsDestroyed) {
  struct Case {
    const char* how;
    bool destroyed;  // by hits; otherwise it leaves at the bottom
  };
  for (const Case& c : {Case{"destroyed by hits", true}, Case{"left at the bottom", false}}) {
    SCOPED_TRACE(c.how);
    // A boss wave held by the pause; its bar, shown afresh, collects the
    // blocks after a moment.
    GameManager::_instance->bossProgress->SetActive(false);
    GameManager::_instance->BossWave();
    world->RunFrames(30);
    BossProgression* boss = GameManager::_instance->bossProgress->GetComponent<BossProgression>();
    ASSERT_FALSE(boss->blocks.empty());
    // The boss is announced as it comes in, with its horn: a banner, no confetti.
    EXPECT_EQ(moment->showing(), MomentFeedback::Kind::BossIn);
    EXPECT_TRUE(moment->banner->gameObject()->activeInHierarchy());
    EXPECT_EQ(moment->banner->text, "BOSS!");
    EXPECT_EQ(ConfettiShown(), 0);
    RunPastTheMoment();
    ExpectGone();
    // Far from a level-up, and from the end of the run, whatever the blocks do.
    LevelBar::_instance->destroyedBlocks = 10;
    for (const Ref<Block>& block : boss->blocks) {
      ASSERT_TRUE(block);
      if (c.destroyed)
        block->HitByBallDamage(block->hp + Amount(1));
      else
        block->HitBottom();
    }
    world->RunFrames(1);
    if (c.destroyed) {
      ExpectShown(MomentFeedback::Kind::BossDown, "BOSS DOWN!");
    } else {
      ExpectGone();
    }
    EXPECT_EQ(Played("bossdown"), 1) << "once, for the boss that was destroyed";
    EXPECT_EQ(Played("bossin"), c.destroyed ? 1 : 2) << "once for each boss that came in";
    RunPastTheMoment();
    ExpectGone();
    // Whatever opened over the game is closed before the next case.
    for (GameObject* panel : {LevelBar::_instance->gameOverPanel.get(), LevelBar::_instance->gameOverEffect.get()})
      if (panel) panel->SetActive(false);
    LevelBar::_instance->SetTimeScaleBack();
  }
}

TEST_F(Moments, TheBossesHealthRidesUnderItAndNeverOverTheTopPanel) {
  GameManager::_instance->bossProgress->SetActive(false);
  GameManager::_instance->BossWave();
  world->RunFrames(30);
  BossHealthMark* mark = GameObject::Find("Moments")->GetComponent<BossHealthMark>();
  ASSERT_NE(mark, nullptr);
  BossProgression* boss = GameManager::_instance->bossProgress->GetComponent<BossProgression>();
  ASSERT_FALSE(boss->blocks.empty());
  const float panelBottom =
      GameObject::Find("Top Panel")->GetComponent<RectTransform>()->GetWorldCorners()[0].y;
  // The wave (held by the pause) is carried down from under the panel
  // until the boss stands well in the field.
  Transform* wave = boss->blocks.front()->transform()->parent();
  ASSERT_NE(wave, nullptr);
  const auto lowestOnScreen = [&] {
    float lowest = 1e9f;
    for (const Ref<Block>& block : boss->blocks)
      if (block) lowest = std::min(lowest, mark->view->WorldToScreenPoint(block->transform()->position()).y);
    return lowest;
  };
  const float step = 0.05f;  // world units a frame
  wave->localPosition.y += (mark->view->ScreenToWorldPoint(Vector3(0, panelBottom + 60, 0)).y -
                            mark->view->ScreenToWorldPoint(Vector3(0, lowestOnScreen(), 0)).y);
  bool underThePanel = false, inTheField = false;
  for (int frame = 0; frame < 400 && !inTheField; ++frame) {
    world->RunFrames(1);
    ASSERT_GT(mark->shownShare(), 0) << "frame " << frame;
    const auto bar = mark->back->GetWorldCorners();
    EXPECT_LE(bar[2].y, panelBottom + 0.5f) << "frame " << frame;
    const float lowest = lowestOnScreen();
    underThePanel = underThePanel || lowest > panelBottom;
    if (lowest < panelBottom - 200) {
      inTheField = true;
      const float scale = mark->back->transform()->parent()->lossyScale().x;
      EXPECT_NEAR((bar[0].y + bar[2].y) / 2, lowest - BossHealthMark::kDrop * scale, 1.0f) << "right under the boss";
    }
    wave->localPosition.y -= step;
  }
  EXPECT_TRUE(underThePanel) << "the boss came in under the panel";
  EXPECT_TRUE(inTheField) << "the boss came down into the field";
}

}  // namespace
}  // namespace scene_test
