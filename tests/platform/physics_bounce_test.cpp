// Balls bounce: restitution 1 and no friction keep their speed, surfaces mix
// as Box2D mixes them, and contact callbacks see the velocity after the bounce.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "physics_test_scene.h"

namespace {

using namespace physics_test;

TEST(PhysicsBounce, BallInClosedBoxKeepsItsSpeedOver200Bounces) {
  Scene scene;
  MakeClosedBox({-2.5f, -4}, {2.5f, 4});
  // An awkward direction, so the ball meets every wall at changing points.
  GameObject* ball = MakeBall("ball", {0.3f, -0.7f}, 0.15f, {7.3f, 5.1f});
  auto* log = ball->AddComponent<ContactLog>();
  auto* body = ball->GetComponent<Rigidbody2D>();
  const float speed = body->velocity().magnitude();

  float slowest = speed, fastest = speed;
  size_t seen = 0;
  for (int frame = 0; frame < 20000 && log->Count("CollisionEnter") < 200; ++frame) {
    scene.world.Frame();
    for (; seen < log->entries.size(); ++seen) {
      float s = log->entries[seen].ownVelocity.magnitude();
      slowest = std::min(slowest, s);
      fastest = std::max(fastest, s);
    }
  }
  ASSERT_GE(log->Count("CollisionEnter"), 200);
  EXPECT_GT(slowest, speed * 0.99f);
  EXPECT_LT(fastest, speed * 1.01f);
  EXPECT_NEAR(body->velocity().magnitude(), speed, speed * 0.01f);
  // It never left the box.
  Vector3 p = ball->transform()->position();
  EXPECT_LT(std::fabs(p.x), 2.5f);
  EXPECT_LT(std::fabs(p.y), 4.0f);
}

// A ball flying right at a wall; what comes back depends on both surfaces.
struct MixCase {
  const char* name;
  PhysicsMaterial2D ball;
  PhysicsMaterial2D wall;
  Vector2 velocity;
  Vector2 expectedAfter;
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class PhysicsMixing : public ::testing::TestWithParam<MixCase> {};

TEST_P(PhysicsMixing, BounceFollowsTheLargerBouncinessAndTheMeanFriction) {
  const MixCase& c = GetParam();
  Scene scene;
  MakeBox("wall", {3, 0}, {1, 10}, nullptr, c.wall);
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, c.velocity);
  ball->GetComponent<CircleCollider2D>()->sharedMaterial = c.ball;
  auto* log = ball->AddComponent<ContactLog>();
  for (int i = 0; i < 400 && log->Count("CollisionEnter") == 0; ++i) scene.world.Frame();
  ASSERT_EQ(log->Count("CollisionEnter"), 1);
  Vector2 v = log->entries[0].ownVelocity;
  EXPECT_NEAR(v.x, c.expectedAfter.x, 0.02f);
  EXPECT_NEAR(v.y, c.expectedAfter.y, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, PhysicsMixing,
    ::testing::Values(
        // The bouncy ball bounces off a dead wall: bounciness mixes as the larger.
        MixCase{"BouncyBallDeadWall", {0, 1}, {0.4f, 0}, {6, 2}, {-6, 2}},
        // A frictionless ball keeps its sideways speed on a rough wall: friction mixes as the mean.
        MixCase{"FrictionlessBallRoughWall", {0, 1}, {1, 0}, {6, 3}, {-6, 3}},
        // Slow balls bounce as well (Box2D's default threshold of 1 unit/s would stop this one).
        MixCase{"SlowBall", {0, 1}, {0, 0}, {0.4f, 0}, {-0.4f, 0}},
        // Two dead surfaces: the ball stops against the wall.
        MixCase{"DeadBallDeadWall", {0, 0}, {0, 0}, {6, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return info.param.name; });

TEST(PhysicsBounce, CallbacksSeeThePostBounceVelocityAndTheNormalOfTheirSide) {
  Scene scene;
  GameObject* wall = MakeBox("wall", {3, 0}, {1, 10});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* ball = MakeBall("ball", {0, 0}, 0.25f, {8, 1});
  auto* ballLog = ball->AddComponent<ContactLog>();
  for (int i = 0; i < 60 && ballLog->entries.empty(); ++i) scene.world.Frame();

  ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
  ASSERT_EQ(wallLog->Count("CollisionEnter"), 1);
  const ContactEntry& seenByBall = ballLog->entries[0];
  EXPECT_EQ(seenByBall.other, "wall");
  EXPECT_NEAR(seenByBall.ownVelocity.x, -8, 0.01f);
  EXPECT_NEAR(seenByBall.ownVelocity.y, 1, 0.01f);
  // Normals point at the receiver: the ball is pushed left, the wall right.
  EXPECT_GE(seenByBall.contactCount, 1);
  EXPECT_NEAR(seenByBall.normal.x, -1, 1e-3f);
  EXPECT_NEAR(wallLog->entries[0].normal.x, 1, 1e-3f);
  // Other minus own: the still wall sees the ball's velocity, the ball its negative.
  EXPECT_NEAR(wallLog->entries[0].relativeVelocity.x, -8, 0.01f);
  EXPECT_NEAR(seenByBall.relativeVelocity.x, 8, 0.01f);
  EXPECT_EQ(wallLog->entries[0].other, "ball");

  // The ball leaves again: one exit on each side.
  scene.world.RunFrames(10);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
  EXPECT_EQ(wallLog->Count("CollisionExit"), 1);
}

TEST(PhysicsBounce, ACallbackThatChangesTheVelocityIsHeard) {
  // The ball's own rescue rule: leaving a contact nearly flat, it is pushed down.
  class Rescue : public Behaviour<Rescue> {
   public:
    void OnCollisionEnter2D(const Collision2D&) override {
      auto* body = GetComponent<Rigidbody2D>();
      Vector2 v = body->velocity();
      if (v.y > -1 && v.y < 1) body->SetVelocity(v + Vector2{0, -2});
    }
  };
  Scene scene;
  MakeBox("wall", {3, 0}, {1, 10});
  GameObject* ball = MakeBall("ball", {0, 0}, 0.25f, {5, 0.5f});
  ball->AddComponent<Rescue>();
  auto* log = ball->AddComponent<ContactLog>();
  for (int i = 0; i < 60 && log->entries.empty(); ++i) scene.world.Frame();
  ASSERT_EQ(log->Count("CollisionEnter"), 1);
  // The log runs after Rescue on the same contact and already sees the change.
  EXPECT_NEAR(log->entries[0].ownVelocity.x, -5, 0.01f);
  EXPECT_NEAR(log->entries[0].ownVelocity.y, -1.5f, 0.01f);
  scene.world.Frame();
  Vector2 v = ball->GetComponent<Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, -5, 0.01f);
  EXPECT_NEAR(v.y, -1.5f, 0.01f);
}

}  // namespace
