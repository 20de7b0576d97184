// Objects that are destroyed or deactivated get no callbacks; a pooled ball
// goes through its whole cycle (fired, recalled as a trigger, hidden at the
// boundary, fired again); bodies are made and freed with their components.
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/engine/time.h"

namespace {

using namespace physics_test;

TEST(PhysicsLifecycle, AWallDestroyedBeforeTheHitGetsNothingAndStopsNothing) {
  Scene scene;
  GameObject* wall = MakeBox("wall", {2, 0}, {0.5f, 10});
  // Destroyed in the frame before the ball reaches it; the log would throw if called.
  class Tripwire : public Behaviour<Tripwire> {
   public:
    void OnCollisionEnter2D(const Collision2D&) override { ADD_FAILURE() << "callback on a destroyed wall"; }
    void Update() override {
      if (Time::frameCount() == 5) Destroy(gameObject());
    }
  };
  wall->AddComponent<Tripwire>();
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();
  // At 10 units per second the ball reaches the wall (x = 1.55) in frame 8.
  scene.world.RunFrames(30);
  EXPECT_TRUE(ballLog->entries.empty());
  EXPECT_GT(ball->transform()->position().x, 4);
  EXPECT_EQ(scene.physics.bodyCount(), 1);
}

TEST(PhysicsLifecycle, AnObjectDestroyedByItsOwnCallbackHearsNoMoreWhileTheOthersDo) {
  Scene scene;
  // Two overlapping zones that the ball reaches in the same step.
  GameObject* zoneA = MakeBox("zoneA", {2, 0}, {1, 1});
  GameObject* zoneB = MakeBox("zoneB", {2, 0.2f}, {1, 1});
  zoneA->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  zoneB->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* logA = zoneA->AddComponent<ContactLog>();
  auto* logB = zoneB->AddComponent<ContactLog>();
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  // Counts outside the ball, which is freed at the end of the frame.
  class SelfDestroyer : public Behaviour<SelfDestroyer> {
   public:
    int* calls = nullptr;
    void OnTriggerEnter2D(Collider2D*) override {
      ++*calls;
      Destroy(gameObject());
    }
    void OnTriggerExit2D(Collider2D*) override { ++*calls; }
  };
  int ballCalls = 0;
  ball->AddComponent<SelfDestroyer>()->calls = &ballCalls;

  scene.world.RunFrames(20);
  EXPECT_EQ(ballCalls, 1);
  // Both zones still heard of the ball entering, in the step it was destroyed.
  EXPECT_EQ(logA->Count("TriggerEnter", "ball"), 1);
  EXPECT_EQ(logB->Count("TriggerEnter", "ball"), 1);
  // Its collider is gone now: no exit names a freed collider.
  EXPECT_EQ(logA->Count("TriggerExit"), 0);
  EXPECT_EQ(logB->Count("TriggerExit"), 0);
  // The zones overlap each other too, and say so once (triggers meet any non-dynamic shape).
  EXPECT_EQ(logA->Count("TriggerEnter", "zoneB"), 1);
  EXPECT_EQ(scene.physics.bodyCount(), 2);
}

TEST(PhysicsLifecycle, ADisabledColliderLetsBallsThroughAndBouncesThemAgainOnceEnabled) {
  Scene scene;
  GameObject* wall = MakeBox("wall", {2, 0}, {0.5f, 10});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  wall->GetComponent<BoxCollider2D>()->SetEnabled(false);
  scene.world.RunFrames(30);
  EXPECT_GT(ball->transform()->position().x, 4);
  EXPECT_TRUE(wallLog->entries.empty());

  wall->GetComponent<BoxCollider2D>()->SetEnabled(true);
  ball->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
  scene.world.RunFrames(30);
  EXPECT_EQ(wallLog->Count("CollisionEnter"), 1);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 9.9f);
}

// The game's ball: recalled as a falling trigger, hidden at the boundary,
// fired again from the muzzle with a new scale and velocity.
class PooledBall : public Behaviour<PooledBall> {
 public:
  int returned = 0;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!other->gameObject()->CompareTag("Boundary")) return;
    gameObject()->SetActive(false);
    GetComponent<CircleCollider2D>()->SetIsTrigger(false);
    GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ++returned;
  }
};

TEST(PhysicsLifecycle, APooledBallIsRecalledHiddenAndFiredAgain) {
  Scene scene;
  GameObject* boundary = MakeBox("boundary", {0, -4}, {10, 0.2f});
  boundary->tag = "Boundary";
  boundary->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* boundaryLog = boundary->AddComponent<ContactLog>();
  GameObject* block = MakeBox("block", {0, 1}, {6, 0.5f});
  auto* blockLog = block->AddComponent<ContactLog>();
  GameObject* ball = MakeBall("ball", {0, -3}, 0.5f, {0, 0});
  auto* pooled = ball->AddComponent<PooledBall>();
  auto* body = ball->GetComponent<Rigidbody2D>();
  auto* collider = ball->GetComponent<CircleCollider2D>();

  // Recalled: a trigger under gravity, it falls through to the boundary.
  collider->SetIsTrigger(true);
  body->SetGravityScale(1);
  body->SetVelocity({0, -1});
  scene.world.RunFrames(60);
  EXPECT_EQ(pooled->returned, 1);
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_EQ(boundaryLog->Count("TriggerEnter"), 1);
  // The boundary hears that the hidden ball left.
  EXPECT_EQ(boundaryLog->Count("TriggerExit"), 1);
  EXPECT_EQ(scene.physics.bodyCount(), 2);

  // Fired again: placed at the muzzle, scaled down, given a velocity.
  ball->SetActive(true);
  ball->transform()->SetPosition({0, -3});
  ball->transform()->localScale = {1 / 6.5f, 1 / 6.5f, 1 / 6.5f};
  body->SetVelocity({0, 10});
  EXPECT_NEAR(body->velocity().y, 10, 1e-6f);
  scene.world.RunFrames(20);
  // Solid again: it bounced off the block's bottom (y = 0.75) with its small radius.
  ASSERT_EQ(blockLog->Count("CollisionEnter"), 1);
  EXPECT_NEAR(blockLog->entries[0].point.y, 0.75f, 0.015f);
  EXPECT_LT(body->velocity().y, -9.9f);
  EXPECT_NEAR(collider->bounds().size().x, 1 / 6.5f, 1e-4f);
}

TEST(PhysicsLifecycle, ATemplateKeepsItsBodySettingsAndEveryCopyGetsItsOwnBody) {
  Scene scene;
  GameObject* ballTemplate = GameObject::CreateTemplate("ball");
  auto* body = ballTemplate->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetVelocity({3, 4});
  body->SetMass(2);
  ballTemplate->AddComponent<CircleCollider2D>()->radius = 0.1f;
  EXPECT_FALSE(body->hasBody());
  EXPECT_EQ(body->velocity(), (Vector2{3, 4}));
  EXPECT_EQ(scene.physics.bodyCount(), 0);

  GameObject* first = Instantiate(ballTemplate, Vector3{0, 0, 0});
  GameObject* second = Instantiate(ballTemplate, Vector3{0, 2, 0});
  EXPECT_EQ(scene.physics.bodyCount(), 2);
  auto* firstBody = first->GetComponent<Rigidbody2D>();
  EXPECT_TRUE(firstBody->hasBody());
  EXPECT_EQ(firstBody->velocity(), (Vector2{3, 4}));
  EXPECT_EQ(firstBody->mass(), 2);
  scene.world.RunFrames(50);  // one second, no gravity
  EXPECT_NEAR(first->transform()->position().x, 3, 1e-3f);
  EXPECT_NEAR(second->transform()->position().y, 6, 1e-3f);

  Destroy(first);
  scene.world.Frame();
  EXPECT_EQ(scene.physics.bodyCount(), 1);
}

TEST(PhysicsLifecycle, CollidersMadeBeforeTheSystemJoinItWhenItIsAdded) {
  World world{std::make_unique<ManualClock>(1.0 / 50.0)};
  MakeBox("floor", {0, -1}, {10, 2}, nullptr, {0.4f, 0});
  GameObject* box = GameObject::Create("crate");
  box->transform()->localPosition = {0, 2};
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  auto& physics = world.AddSystem<PhysicsWorld2D>();
  world.RunFrames(100);
  EXPECT_EQ(physics.bodyCount(), 2);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
