// Triggers: one enter and one exit per overlap, also between shapes that are
// not on dynamic bodies (a block on a moving wave root meeting the bottom
// boundary, a growing beam sweeping over blocks), and colliders switched
// between solid and trigger while running.
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/engine/time.h"

namespace {

using namespace physics_test;

GameObject* MakeTrigger(const std::string& name, Vector2 position, Vector2 size,
                        Transform* parent = nullptr) {
  GameObject* zone = MakeBox(name, position, size, parent);
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  return zone;
}

/// Moves its object by a fixed velocity every physics step, as a wave root does.
class Mover : public Behaviour<Mover> {
 public:
  Vector2 velocity;
  void FixedUpdate() override { transform()->localPosition += Vector3(velocity * Time::fixedDeltaTime()); }
};

TEST(PhysicsTrigger, ABallCrossingAZoneEntersOnceAndExitsOncePerPass) {
  Scene scene;
  GameObject* zone = MakeTrigger("zone", {0, 0}, {1, 1});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  MakeClosedBox({-3, -3}, {3, 3});
  GameObject* ball = MakeBall("ball", {-2, 0}, 0.2f, {6, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();

  // Right through the zone, off the right wall, back through the zone.
  scene.world.RunFrames(80);
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);
  EXPECT_EQ(ballLog->Count("TriggerEnter"), 2);
  EXPECT_EQ(ballLog->Count("TriggerExit"), 2);
  // Entries alternate: enter, exit, enter, exit.
  std::vector<std::string> zoneHooks;
  for (const ContactEntry& e : zoneLog->entries) zoneHooks.push_back(e.hook);
  EXPECT_EQ(zoneHooks,
            (std::vector<std::string>{"TriggerEnter", "TriggerExit", "TriggerEnter", "TriggerExit"}));
  // A trigger never pushes: the ball kept its speed through it.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().magnitude(), 6, 0.01f);
}

TEST(PhysicsTrigger, ABlockOnAMovingRootMeetsTheBoundaryOnceWithoutAnyRigidbody) {
  Scene scene;
  GameObject* boundary = MakeTrigger("boundary", {0, -4}, {6, 0.5f});
  boundary->tag = "Boundary";
  auto* boundaryLog = boundary->AddComponent<ContactLog>();
  GameObject* root = GameObject::Create("wave");
  root->transform()->localPosition = {0, -2};
  root->AddComponent<Mover>()->velocity = {0, -2};
  GameObject* block = MakeBox("block", {1, 0}, {0.8f, 0.8f}, root->transform());
  auto* blockLog = block->AddComponent<ContactLog>();

  // From y = -2 down past -4 and on below the boundary.
  scene.world.RunFrames(100);
  ASSERT_EQ(blockLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(blockLog->entries[0].other, "boundary");
  EXPECT_EQ(boundaryLog->Count("TriggerEnter"), 1);
  // Touches when the block's lower edge (y - 0.4) reaches the boundary's top edge (-3.75).
  int enteredAt = blockLog->entries[0].frame;
  EXPECT_NEAR(-2 - 2 * 0.02f * enteredAt, -3.35f, 0.05f);
  EXPECT_EQ(blockLog->Count("TriggerExit"), 1);
  EXPECT_EQ(boundaryLog->Count("TriggerExit"), 1);
}

TEST(PhysicsTrigger, AGrowingBeamHitsEachBlockOnceAlthoughItIsRescaledEveryStep) {
  // The laser's beam: a trigger whose length follows its local scale.
  class Beam : public Behaviour<Beam> {
   public:
    float length = 0;
    void FixedUpdate() override {
      length += 0.5f;
      transform()->localScale = {length, 1, 1};
    }
  };
  Scene scene;
  GameObject* wave = GameObject::Create("wave");
  GameObject* beam = MakeTrigger("beam", {0, 0}, {1, 0.2f}, wave->transform());
  beam->tag = "Merge";
  beam->transform()->localScale = {0, 1, 1};  // idle: no length, no shape
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 4; ++i) {
    GameObject* block =
        MakeBox("block" + std::to_string(i), {-3.0f + 2.0f * i, 0}, {0.5f, 0.5f}, wave->transform());
    logs.push_back(block->AddComponent<ContactLog>());
  }
  scene.world.RunFrames(3);
  for (ContactLog* log : logs) EXPECT_TRUE(log->entries.empty());

  beam->AddComponent<Beam>();
  scene.world.RunFrames(30);  // grows to 15 units, over every block
  for (ContactLog* log : logs) {
    EXPECT_EQ(log->Count("TriggerEnter"), 1) << log->gameObject()->name;
    EXPECT_EQ(log->Count("TriggerExit"), 0) << log->gameObject()->name;
  }
}

TEST(PhysicsTrigger, SwitchingAColliderToTriggerAndBackWhileRunning) {
  Scene scene;
  GameObject* wall = MakeBox("wall", {3, 0}, {0.5f, 10});
  auto* wallLog = wall->AddComponent<ContactLog>();
  MakeBox("far", {-3, 0}, {0.5f, 10});
  GameObject* ball = MakeBall("ball", {0, 0}, 0.2f, {10, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* ballCollider = ball->GetComponent<CircleCollider2D>();
  auto* body = ball->GetComponent<Rigidbody2D>();

  // A trigger ball passes through the wall, reported as a trigger on both sides.
  ballCollider->SetIsTrigger(true);
  scene.world.RunFrames(30);
  EXPECT_EQ(wallLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(wallLog->Count("TriggerExit"), 1);
  EXPECT_EQ(wallLog->Count("CollisionEnter"), 0);
  EXPECT_GT(ball->transform()->position().x, 3.5f);

  // Solid again, coming back: it bounces off the wall's far side.
  ballCollider->SetIsTrigger(false);
  body->SetVelocity({-10, 0});
  scene.world.RunFrames(20);
  EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
  EXPECT_GT(body->velocity().x, 9.9f);

  // Switched inside the wall, the solid contact ends and an overlap begins.
  wallLog->entries.clear();
  body->SetVelocity({0, 0});
  ball->transform()->SetPosition({3, 0});
  scene.world.Frame();
  EXPECT_EQ(wallLog->Count("CollisionEnter"), 1);
  ballCollider->SetIsTrigger(true);
  scene.world.Frame();
  EXPECT_EQ(wallLog->Count("CollisionExit"), 1);
  scene.world.Frame();
  EXPECT_EQ(wallLog->Count("TriggerEnter"), 1);
}

}  // namespace
