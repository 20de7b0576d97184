// Colliders without a body follow their hierarchy: a block under a moving,
// turned and scaled wave root is hit exactly where it is drawn, also after
// the root's scale changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "physics_test_scene.h"
#include "platform/engine/time.h"

namespace {

using namespace physics_test;

class Mover : public Behaviour<Mover> {
 public:
  Vector2 velocity;
  void FixedUpdate() override { transform()->localPosition += Vector3(velocity * Time::fixedDeltaTime()); }
};

struct DrawnBox {
  float minX, maxX, minY, maxY;
};

// Where the unit box of `object` is drawn: its corners through the transform.
DrawnBox DrawnBoxOf(GameObject* object) {
  DrawnBox box{1e9f, -1e9f, 1e9f, -1e9f};
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f}) {
      Vector3 p = object->transform()->TransformPoint({x, y, 0});
      box = {std::min(box.minX, p.x), std::max(box.maxX, p.x), std::min(box.minY, p.y),
             std::max(box.maxY, p.y)};
    }
  return box;
}

struct HierarchyCase {
  const char* name;
  Vector3 rootScale;
  float rootRotation;
  std::optional<Vector3> scaleAfterStart;
};

void PrintTo(const HierarchyCase& c, std::ostream* os) { *os << c.name; }

class PhysicsHierarchy : public ::testing::TestWithParam<HierarchyCase> {};

TEST_P(PhysicsHierarchy, ABlockUnderAMovingScaledRootIsHitWhereItIsDrawn) {
  const HierarchyCase& c = GetParam();
  constexpr float kRadius = 0.1f;
  // Fired straight up just inside either drawn edge: hits; just outside: passes.
  struct Shot {
    float fromEdge;  // + inside the box, - outside
    bool left;
    bool hits;
  };
  for (Shot shot : {Shot{0.05f, true, true}, Shot{0.05f, false, true}, Shot{-(kRadius + 0.05f), true, false},
                    Shot{-(kRadius + 0.05f), false, false}}) {
    Scene scene;
    GameObject* root = GameObject::Create("wave");
    root->transform()->localPosition = {0.3f, 2};
    root->transform()->localRotation = c.rootRotation;
    root->transform()->localScale = c.rootScale;
    root->AddComponent<Mover>()->velocity = {0, -1};
    GameObject* block = MakeBox("block", {0.25f, 0.1f}, {1, 1}, root->transform());
    block->transform()->localScale = {0.55f, 0.55f, 1};
    scene.world.RunFrames(3);
    if (c.scaleAfterStart) root->transform()->localScale = *c.scaleAfterStart;
    scene.world.Frame();

    // Aim at where the block is drawn now; it keeps moving down meanwhile.
    DrawnBox drawn = DrawnBoxOf(block);
    float x = shot.left ? drawn.minX + shot.fromEdge : drawn.maxX - shot.fromEdge;
    GameObject* ball = MakeBall("ball", {x, drawn.minY - 2}, kRadius, {0, 10});
    auto* log = ball->AddComponent<ContactLog>();
    std::optional<float> hitAt, drawnBottom;
    for (int i = 0; i < 40 && !hitAt; ++i) {
      scene.world.Frame();
      if (log->Count("CollisionEnter") > 0) {
        hitAt = log->entries[0].point.y;
        drawnBottom = DrawnBoxOf(block).minY;
      }
    }
    SCOPED_TRACE(::testing::Message() << "shot " << (shot.left ? "left" : "right") << " " << shot.fromEdge);
    EXPECT_EQ(hitAt.has_value(), shot.hits);
    // The ball touched the drawn bottom edge (within Box2D's slop).
    if (hitAt) {
      EXPECT_NEAR(*hitAt, *drawnBottom, 0.015f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roots, PhysicsHierarchy,
    ::testing::Values(HierarchyCase{"Plain", {1, 1, 1}, 0, std::nullopt},
                      HierarchyCase{"Scaled", {2, 2, 1}, 0, std::nullopt},
                      HierarchyCase{"StretchedAndTurned", {2, 0.5f, 1}, 90, std::nullopt},
                      HierarchyCase{"RescaledWhileRunning", {1, 1, 1}, 0, Vector3{1.8f, 1.3f, 1}}),
    [](const ::testing::TestParamInfo<HierarchyCase>& info) { return info.param.name; });

TEST(PhysicsHierarchyBodies, ChildCollidersOfADynamicBodyMoveWithItAndRestOnTheFloor) {
  Scene scene;
  MakeBox("floor", {0, -1}, {10, 2}, nullptr, {0.4f, 0});  // top at y = 0
  GameObject* body = GameObject::Create("cart");
  body->transform()->localPosition = {0, 3};
  body->AddComponent<Rigidbody2D>();
  GameObject* wheel = GameObject::Create("wheel");
  wheel->transform()->SetParent(body->transform(), false);
  wheel->transform()->localPosition = {0.5f, -1};
  wheel->AddComponent<CircleCollider2D>()->radius = 0.25f;
  wheel->GetComponent<CircleCollider2D>()->sharedMaterial = {0.4f, 0};
  auto* log = body->AddComponent<ContactLog>();
  GameObject* other = GameObject::Create("wheel2");
  other->transform()->SetParent(body->transform(), false);
  other->transform()->localPosition = {-0.5f, -1};
  other->AddComponent<CircleCollider2D>()->radius = 0.25f;
  other->GetComponent<CircleCollider2D>()->sharedMaterial = {0.4f, 0};

  scene.world.RunFrames(150);
  // One body: the wheels' bottoms on the floor, the body's object 1.25 above it.
  EXPECT_NEAR(body->transform()->position().y, 1.25f, 0.02f);
  EXPECT_NEAR(wheel->transform()->position().y, 0.25f, 0.02f);
  EXPECT_NEAR(body->GetComponent<Rigidbody2D>()->velocity().y, 0, 0.05f);
  // The body's object hears about the contacts of its child colliders.
  EXPECT_GE(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(scene.physics.bodyCount(), 2);
}

}  // namespace
