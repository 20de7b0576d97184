// Point queries (what the pointer is over) and the shapes as drawn.
#include <gtest/gtest.h>

#include <ostream>

#include "physics_test_scene.h"
#include "platform/physics/physics_2d.h"

namespace {

using namespace physics_test;

// Points are looked up among colliders, and the tests check which one is found first and how many
// are found in all. The parameterised test builds one fixed arrangement for each point and asks
// both query functions with the same mask. The other tests move a parent without stepping, ask a
// single collider directly, and query a world that has no physics system.
struct PointCase {
  const char* name;
  Vector2 point;
  const char* first;  // nullptr: nothing there
  // Number of colliders OverlapPointAll must return, which shows overlaps that the first hit alone
  // would hide.
  size_t all;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class PhysicsOverlapPoint : public ::testing::TestWithParam<PointCase> {};

// A turned, scaled block under a root; a round pick-up (a trigger) over its
// corner; a disabled box and an inactive box on the same spot; a box on a
// layer outside the mask.
TEST_P(PhysicsOverlapPoint, FindsTheShapesAsDrawnInOrderOfEnabling) {
  const PointCase& c = GetParam();
  Scene scene;
  GameObject* root = GameObject::Create("wave");
  root->transform()->localPosition = {1, 1};
  root->transform()->localScale = {2, 2, 1};
  // Turned by 90 degrees, the 1 x 0.5 box becomes 0.5 x 1, and the root's scale of 2 makes it 1 x
  // 2 around (1, 1). Unturned it would span x 0..2 and y 0.5..1.5, so (0.4, 1) would hit and
  // (0.55, 1.95) would miss, the reverse of what the cases expect.
  GameObject* block = MakeBox("block", {0, 0}, {1, 0.5f}, root->transform());
  block->transform()->localRotation = 90;  // drawn 1 wide (x 0.5..1.5), 2 tall (y 0..2)
  GameObject* pickup = GameObject::Create("pickup");
  // The circle reaches over the block's top right corner: (1.45, 1.95) lies in both shapes, while
  // (1.7, 2.1) is about 0.22 from the centre and outside the block. The block is made first, so it
  // must be the first hit where they overlap.
  pickup->transform()->localPosition = {1.5f, 2};
  auto* circle = pickup->AddComponent<CircleCollider2D>();
  circle->radius = 0.3f;
  circle->SetIsTrigger(true);
  MakeBox("disabled", {-3, -3}, {1, 1})->GetComponent<BoxCollider2D>()->SetEnabled(false);
  MakeBox("inactive", {-3, -3}, {1, 1})->SetActive(false);
  MakeBox("masked", {-3, -3}, {1, 1})->layer = 5;
  scene.world.Frame();

  // Clears the bit of layer 5, so the "masked" box is left out although it is enabled and active.
  uint32_t mask = Physics2D::kAllLayers & ~(1u << 5);
  Collider2D* found = Physics2D::OverlapPoint(c.point, mask);
  if (c.first) {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name, c.first);
  } else {
    EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(Physics2D::OverlapPointAll(c.point, mask).size(), c.all);
}

INSTANTIATE_TEST_SUITE_P(Points, PhysicsOverlapPoint,
                         ::testing::Values(PointCase{"BlockMiddle", {1, 1}, "block", 1},
                                           PointCase{"BlockTopLeft", {0.55f, 1.95f}, "block", 1},
                                           PointCase{"BesideTheTurnedBlock", {0.4f, 1}, nullptr, 0},
                                           PointCase{"AboveTheTurnedBlock", {1, 2.1f}, nullptr, 0},
                                           PointCase{"CornerUnderThePickup", {1.45f, 1.95f}, "block", 2},
                                           PointCase{"PickupOnly", {1.7f, 2.1f}, "pickup", 1},
                                           PointCase{
                                               "DisabledInactiveAndMaskedAreSkipped", {-3, -3}, nullptr, 0}),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST(PhysicsQueries, APointQueryFollowsTransformsMovedSinceTheLastStep) {
  Scene scene;
  GameObject* root = GameObject::Create("wave");
  GameObject* block = MakeBox("block", {0, 0}, {1, 1}, root->transform());
  scene.world.Frame();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), block->GetComponent<Collider2D>());
  // No frame runs after this move, so the query itself has to pick up the new transform. The block
  // now spans x 2.5..3.5, which holds 3.4.
  root->transform()->localPosition = {3, 0};
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), block->GetComponent<Collider2D>());
}

TEST(PhysicsQueries, BoundsAndOverlapPointOfOneCollider) {
  Scene scene;
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->localPosition = {2, 0};
  parent->transform()->localScale = {0.5f, 0.5f, 1};
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetParent(parent->transform(), false);
  ball->transform()->localScale = {1, 3, 1};  // a circle stays round, with the larger scale
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->radius = 1;
  circle->offset = {1, 0};
  Bounds2D b = circle->bounds();
  EXPECT_NEAR(b.center().x, 2.5f, 1e-5f);
  EXPECT_NEAR(b.extents().x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.extents().y, 1.5f, 1e-5f);
  EXPECT_TRUE(circle->OverlapPoint({2.5f, 1.4f}));
  EXPECT_FALSE(circle->OverlapPoint({2.5f, 1.6f}));
  circle->SetEnabled(false);
  EXPECT_FALSE(circle->OverlapPoint({2.5f, 0}));
}

TEST(PhysicsQueries, WithoutThePhysicsSystemQueriesFindNothing) {
  World world;
  MakeBox("block", {0, 0}, {1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
  // Has no expectation after it: frames just have to run with a collider present and no physics
  // system.
  world.RunFrames(3);
}

}  // namespace
