// Rigidbody2D: gravity, body types, forces, moves and teleports.
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/physics/physics_2d.h"

namespace {

using namespace physics_test;

// Bodies are driven through velocities, forces, moves and transform changes, and compared with
// values worked out by hand for steps of 0.02 s, 50 of which make one second. Most tests start
// from this helper's crate, a dynamic body with the default box of side 1 that falls unless its
// gravity scale or type is changed. Settings are applied between frames, and the next frame's step
// carries them out.
GameObject* MakeCrate(const std::string& name, Vector2 position) {
  GameObject* crate = GameObject::Create(name);
  crate->transform()->localPosition = position;
  crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>();
  return crate;
}

// The crates stand 5 apart so that they never touch. The step updates velocity before position, so
// the fall is 9.81 * 0.0004 * 1275 = 5.003 rather than the 4.905 of the continuous formula, a gap
// far above the tolerance.
TEST(PhysicsRigidbody, GravityPullsByItsScale) {
  Scene scene;
  EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
  auto* normal = MakeCrate("normal", {0, 0})->GetComponent<Rigidbody2D>();
  auto* floating = MakeCrate("floating", {5, 0})->GetComponent<Rigidbody2D>();
  auto* heavy = MakeCrate("heavy", {10, 0})->GetComponent<Rigidbody2D>();
  floating->SetGravityScale(0);
  heavy->SetGravityScale(2);
  scene.world.RunFrames(50);  // one second
  EXPECT_NEAR(normal->velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(floating->velocity(), Vector2{});
  EXPECT_NEAR(heavy->velocity().y, -19.62f, 2e-3f);
  // Box2D's semi-implicit Euler: the sum of the step velocities times the step.
  EXPECT_NEAR(normal->position().y, -9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

  // Gravity now points sideways, so the normal crate gains 1 * 1 s in x, while a gravity scale of
  // 0 still cancels it for the floating one.
  Physics2D::SetGravity({1, 0});
  scene.world.RunFrames(50);
  EXPECT_NEAR(floating->velocity().x, 0, 1e-6f);
  EXPECT_NEAR(normal->velocity().x, 1, 1e-3f);
}

TEST(PhysicsRigidbody, KinematicBodiesMoveByVelocityAndPushDynamicOnes) {
  Scene scene;
  GameObject* paddle = MakeCrate("paddle", {0, 0});
  auto* paddleBody = paddle->GetComponent<Rigidbody2D>();
  paddleBody->SetBodyType(RigidbodyType2D::Kinematic);
  paddleBody->SetVelocity({2, 0});
  GameObject* ball = MakeBall("ball", {3, 0}, 0.25f, {0, 0});
  // Replaces the bouncy material from MakeBall, so the ball is pushed along rather than relying on
  // a bounce.
  ball->GetComponent<CircleCollider2D>()->sharedMaterial = {0, 0};
  // After one second the paddle is at x = 2 with its right edge at 2.5, still short of the ball's
  // left edge at 2.75, so its own travel is measured before any contact.
  scene.world.RunFrames(50);
  EXPECT_NEAR(paddle->transform()->position().x, 2, 1e-3f);
  EXPECT_NEAR(paddleBody->velocity().y, 0, 1e-6f);  // no gravity on kinematic bodies
  // The ball (at 3, radius 0.25) was reached at paddle x = 2.25 ... and pushed on.
  scene.world.RunFrames(25);
  EXPECT_GT(ball->transform()->position().x, 3.2f);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 1.5f);
}

TEST(PhysicsRigidbody, MovePositionTravelsAKinematicBodyAndPlacesOthers) {
  Scene scene;
  auto* kinematic = MakeCrate("kinematic", {0, 0})->GetComponent<Rigidbody2D>();
  kinematic->SetBodyType(RigidbodyType2D::Kinematic);
  // The target is 1 unit away, so covering it in one step takes 50 units per second. If that
  // velocity were left on the body, the second frame would carry it on past the target.
  kinematic->MovePosition({0.6f, 0.8f});
  scene.world.Frame();
  EXPECT_NEAR(kinematic->position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(kinematic->position().y, 0.8f, 1e-4f);
  EXPECT_EQ(kinematic->velocity(), Vector2{});  // the move's velocity lasted one step
  scene.world.Frame();
  EXPECT_NEAR(kinematic->position().x, 0.6f, 1e-4f);
  // Farther than Box2D moves a body in one step: placed there.
  kinematic->MovePosition({10, 0});
  scene.world.Frame();
  EXPECT_NEAR(kinematic->position().x, 10, 1e-4f);

  auto* dynamic = MakeCrate("dynamic", {5, 0})->GetComponent<Rigidbody2D>();
  // With gravity on, the step would also pull the body below the height it was placed at.
  dynamic->SetGravityScale(0);
  dynamic->MovePosition({6, 1});
  scene.world.Frame();
  EXPECT_NEAR(dynamic->transform()->position().x, 6, 1e-4f);
  EXPECT_NEAR(dynamic->transform()->position().y, 1, 1e-4f);
}

// The new pose must reach the body before the step, which then adds one step of travel: -4 + 1 *
// 0.02 = -3.98. Turning the object does not turn its velocity.
TEST(PhysicsRigidbody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Scene scene;
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {1, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  scene.world.RunFrames(10);
  ball->transform()->SetPosition({-4, 3});
  ball->transform()->localRotation = 30;
  scene.world.Frame();
  EXPECT_NEAR(ball->transform()->position().x, -4 + 0.02f, 1e-5f);
  EXPECT_NEAR(ball->transform()->position().y, 3, 1e-5f);
  EXPECT_NEAR(body->rotation(), 30, 1e-4f);
  EXPECT_EQ(body->velocity(), (Vector2{1, 0}));
}

TEST(PhysicsRigidbody, ForcesImpulsesMassAndFrozenRotation) {
  Scene scene;
  auto* body = MakeCrate("crate", {0, 0})->GetComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetMass(2);
  body->AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 2, 1e-5f);  // impulse / mass, at once
  // 100 / 2 * 0.02 = 1 unit per second, gained in the next step.
  body->AddForce({0, 100});                   // a force for one step: dv = F / m * dt
  scene.world.Frame();
  EXPECT_NEAR(body->velocity().y, 1, 1e-4f);
  scene.world.Frame();
  EXPECT_NEAR(body->velocity().y, 1, 1e-4f);  // forces last one step only

  body->SetFreezeRotation(true);
  // At 90 degrees per second, ten frames would turn a free body by 18 degrees.
  body->SetAngularVelocity(90);
  scene.world.RunFrames(10);
  EXPECT_NEAR(body->rotation(), 0, 1e-5f);
  // Freezing the rotation must not replace the mass that was set by hand.
  EXPECT_EQ(body->mass(), 2);
  body->SetFreezeRotation(false);
  body->SetAngularVelocity(90);
  scene.world.RunFrames(50);
  EXPECT_NEAR(body->rotation(), 90, 0.5f);
  EXPECT_NEAR(body->gameObject()->transform()->rotation(), 90, 0.5f);
}

TEST(PhysicsRigidbody, AnUnsimulatedBodyNeitherMovesNorTouches) {
  Scene scene;
  GameObject* wall = MakeBox("wall", {2, 0}, {0.5f, 10});
  auto* log = wall->AddComponent<ContactLog>();
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetSimulated(false);
  // A simulated ball would get to the wall in frame 8, so 20 frames are enough to show that it is
  // held still.
  scene.world.RunFrames(20);
  EXPECT_EQ(ball->transform()->position().x, 0);
  // The velocity is not set again: the hit below depends on the body keeping its 10 units per
  // second while unsimulated.
  body->SetSimulated(true);
  scene.world.RunFrames(20);
  EXPECT_EQ(log->Count("CollisionEnter"), 1);
}

TEST(PhysicsRigidbody, AStaticBodyFollowsItsTransform) {
  Scene scene;
  GameObject* post = MakeCrate("post", {0, 0});
  auto* body = post->GetComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Static);
  scene.world.RunFrames(20);
  EXPECT_EQ(post->transform()->position(), Vector3{});
  post->transform()->localPosition = {3, 1};
  scene.world.Frame();
  EXPECT_EQ(body->position(), (Vector2{3, 1}));
  // The point lies inside the moved box (x 2.5..3.5, y 0.5..1.5) and outside the old one, so the
  // collider must have followed too.
  EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 1.2f}), post->GetComponent<Collider2D>());
}

}  // namespace
