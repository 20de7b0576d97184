// What a hit shows: sparks and a flash on every hit; on the destroying hit a
// short shake that leaves the camera where it was and a coin that flies to
// the money counter and lands.
#include "content/hit_feedback.h"
#include "platform/engine/game_object.h"
#include "platform/render/draw_list.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class HitFeedbackScene : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    SkipSplashAndHoldTheGame();
    feedback = GameObject::Find("Hit Effects")->GetComponent<HitFeedback>();
    ASSERT_NE(feedback, nullptr);
    cameraHome = feedback->view->transform()->localPosition;
  }
  int CoinsShown() const {
    int shown = 0;
    for (const auto& coin : feedback->coins) shown += coin->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  }
  HitFeedback* feedback = nullptr;
  Vector3 cameraHome;
};

TEST_F(HitFeedbackScene, ASurvivedHitSparksWithoutShakeOrCoin) {
  Block::onHit.Invoke(Vector3(0.5f, 1, 0), false);
  world->RunFrames(1);
  EXPECT_GT(feedback->sparks->particleCount(), 0);
  EXPECT_GT(feedback->flash->particleCount(), 0);
  // Where the block was hit, a frame later.
  DrawList drawn;
  feedback->sparks->Submit(drawn);
  feedback->flash->Submit(drawn);
  ASSERT_GT(drawn.size(), 0u);
  for (const DrawItem& item : drawn.items())
    EXPECT_LT(Vector2::Distance({item.transform.tx, item.transform.ty}, {0.5f, 1}), 0.2f);
  EXPECT_EQ(feedback->shakeLeft(), 0);
  EXPECT_EQ(feedback->coinsFlying(), 0);
  world->RunFrames(30);
  EXPECT_EQ(feedback->flash->particleCount(), 0) << "the flash is brief";
}

TEST_F(HitFeedbackScene, ADestroyShakesBrieflyAndSendsACoinThatLands) {
  Block::onHit.Invoke(Vector3(-1, 0, 0), true);
  world->RunFrames(2);
  EXPECT_GT(feedback->shakeLeft(), 0);
  EXPECT_EQ(feedback->coinsFlying(), 1);
  EXPECT_EQ(CoinsShown(), 1);

  world->RunFrames(60);
  EXPECT_EQ(feedback->shakeLeft(), 0);
  Vector3 camera = feedback->view->transform()->localPosition;
  EXPECT_FLOAT_EQ(camera.x, cameraHome.x);
  EXPECT_FLOAT_EQ(camera.y, cameraHome.y);
  EXPECT_EQ(feedback->coinsFlying(), 0);
  EXPECT_EQ(CoinsShown(), 0);
}

TEST_F(HitFeedbackScene, MoreDestroysThanCoinsReuseTheOldest) {
  for (size_t i = 0; i <= feedback->coins.size(); ++i) Block::onHit.Invoke(Vector3(0, 0, 0), true);
  world->RunFrames(1);
  EXPECT_EQ(feedback->coinsFlying(), static_cast<int>(feedback->coins.size()));
}

}  // namespace
}  // namespace scene_test
