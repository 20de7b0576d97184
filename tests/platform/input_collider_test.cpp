// Taps on real colliders: the InputSystem finds them through the main
// camera and Physics2D, and a full-screen image in front of them keeps the
// press for the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

// Drives taps through the whole picking path: a world point becomes a screen point through the
// camera, SyntheticInput queues the press there, and the InputSystem's frame picks a block, whose
// TapLog writes its name and the event into the fixture's shared list. Each test builds its
// objects and runs a frame before the input, then compares the list in order.
class TapLog : public Behaviour<TapLog> {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnMouseDown() override { calls->push_back(gameObject()->name + ".down"); }
  void OnMouseExit() override { calls->push_back(gameObject()->name + ".exit"); }
};

class TapOnColliders : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->localPosition = {0, 0, -10};
    camera = cam->AddComponent<Camera>();
  }
  GameObject* Block(const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->localPosition = at;
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<TapLog>()->calls = &calls;
    return o;
  }
  Vector2 ScreenOf(Vector3 world) { return camera->WorldToScreenPoint(world).xy(); }

  World world;
  // The systems are references taken from world while the fixture is constructed, so world has to
  // stay declared above them.
  PhysicsWorld2D& physics = world.AddSystem<PhysicsWorld2D>();
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  InputSystem& input = world.AddSystem<InputSystem>();
  Camera* camera = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TapOnColliders, APressOnABlockReachesItThroughTheCamera) {
  Block("Block", {1, 2, 0});
  world.Frame();
  SyntheticInput::Tap(ScreenOf({1.4f, 2.4f, 0}));
  world.RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"Block.down", "Block.exit"}));

  SyntheticInput::Tap(ScreenOf({1.6f, 2, 0}));  // just outside the unit box
  world.RunFrames(2);
  EXPECT_EQ(calls.size(), 2u);
}

// All three blocks cover the same screen point. With the camera at z = -10 they lie 11, 9 and 8
// units away, so the ignored one would win on distance alone; layer 2 takes it out and Front is
// next. The press is never released, hence no exit in the list.
TEST_F(TapOnColliders, TheBlockNearestTheCameraIsPickedAndIgnoreRaycastIsSkipped) {
  Block("Back", {0, 0, 1});
  Block("Front", {0, 0, -1});
  GameObject* ignored = Block("Ignored", {0, 0, -2});
  ignored->layer = 2;
  world.Frame();
  SyntheticInput::Press(ScreenOf({0, 0, 0}));
  world.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"Front.down"}));
}

TEST_F(TapOnColliders, AFullScreenImageKeepsThePressFromTheBlock) {
  Block("Block", {0, 0, 0});
  GameObject* gate = GameObject::Create("VpnGate");
  gate->AddComponent<Canvas>()->sortingOrder = 100;
  GameObject* cover = GameObject::Create("Cover");
  cover->transform()->SetParent(gate->transform(), false);
  RectTransform* rt = cover->AddComponent<Image>()->rectTransform();
  // Anchors at opposite corners with a zero sizeDelta stretch the image over its whole parent, so
  // the tap at the block's centre also lands on the image.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  world.Frame();
  SyntheticInput::Tap(ScreenOf({0, 0, 0}));
  world.RunFrames(2);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
