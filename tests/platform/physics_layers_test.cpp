// Layers: the ignore matrix decides which objects may touch; balls on their
// own layer fly through each other.
#include <gtest/gtest.h>

#include <ostream>

#include "physics_test_scene.h"
#include "platform/physics/physics_2d.h"

namespace {

using namespace physics_test;

// Balls and a wall are sent at each other under different ignore settings, and contact is read
// from callbacks, positions and velocities. The parameterised test applies one case's ignored pair
// to a new scene and fires two balls head on. The last test changes the matrix and an object's
// layer between runs of frames, so each stage starts from where the previous one left the ball.
constexpr int kBallLayer = 8;
constexpr int kOtherLayer = 9;

struct LayerCase {
  const char* name;
  int layerA;
  int layerB;
  int ignoreA;  // the pair of layers ignored, -1 for none
  int ignoreB;
  bool touch;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class PhysicsLayers : public ::testing::TestWithParam<LayerCase> {};

// The gap is 2 - 2 * 0.2 = 1.6 and closes at 10 units per second, so contact comes after about
// 0.16 s, well within the 30 frames (0.6 s). Without contact, ball a ends at -1 + 5 * 0.6 = 2;
// with it, a bounces back and stays left of 0 with its velocity reversed.
TEST_P(PhysicsLayers, TwoBallsHeadOnTouchUnlessTheirLayersIgnoreEachOther) {
  const LayerCase& c = GetParam();
  Scene scene;
  if (c.ignoreA >= 0) Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB, true);
  GameObject* a = MakeBall("a", {-1, 0}, 0.2f, {5, 0});
  GameObject* b = MakeBall("b", {1, 0}, 0.2f, {-5, 0});
  // Layers are set after the colliders exist but before the first frame, so the first step must
  // already use them.
  a->layer = c.layerA;
  b->layer = c.layerB;
  auto* log = a->AddComponent<ContactLog>();
  scene.world.RunFrames(30);
  EXPECT_EQ(log->Count("CollisionEnter"), c.touch ? 1 : 0);
  EXPECT_EQ(a->transform()->position().x < 0, c.touch);
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, c.touch ? -5 : 5, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, PhysicsLayers,
    ::testing::Values(LayerCase{"BallsOnTheBallLayer", kBallLayer, kBallLayer, kBallLayer, kBallLayer, false},
                      LayerCase{"NothingIgnored", kBallLayer, kBallLayer, -1, -1, true},
                      LayerCase{"OtherPairIgnored", kBallLayer, kOtherLayer, kBallLayer, kBallLayer, true},
                      LayerCase{"IgnoredEitherWayRound", kBallLayer, kOtherLayer, kOtherLayer, kBallLayer,
                                false},
                      LayerCase{"OutOfRangeLayerCountsAsDefault", 40, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST(PhysicsLayerSettings, TheMatrixIsSymmetricAndCanBeChangedWhileRunning) {
  Scene scene;
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBallLayer, kBallLayer));
  Physics2D::IgnoreLayerCollision(kBallLayer, kOtherLayer);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kOtherLayer, kBallLayer));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBallLayer, kBallLayer));
  Physics2D::IgnoreLayerCollision(kOtherLayer, kBallLayer, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBallLayer, kOtherLayer));

  // A wall that balls stop passing once their layers meet again.
  GameObject* wall = MakeBox("wall", {2, 0}, {0.5f, 10});
  wall->layer = kOtherLayer;
  Physics2D::IgnoreLayerCollision(kBallLayer, kOtherLayer);
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  ball->layer = kBallLayer;
  // 25 frames carry the ball 5 units, past the wall's far edge at 2.25 plus the radius 0.2. It has
  // to be clear of the wall before the layers meet again.
  scene.world.RunFrames(25);
  EXPECT_GT(ball->transform()->position().x, 2.5f);

  ball->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
  Physics2D::IgnoreLayerCollision(kBallLayer, kOtherLayer, false);
  scene.world.RunFrames(20);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 0);  // bounced off the wall's far side

  // Moving the ball to an ignored layer while running lets it through again.
  ball->layer = 0;
  // Pair 8 and 9 collides again by now, so the ball's new layer 0 needs its own ignored pair.
  Physics2D::IgnoreLayerCollision(0, kOtherLayer);
  ball->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
  scene.world.RunFrames(25);
  EXPECT_LT(ball->transform()->position().x, 1.5f);
}

}  // namespace
