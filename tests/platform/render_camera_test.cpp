// The camera's conversions between pointer pixels and the play field, on
// the portrait screens the game meets.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"

namespace {

// Checks a camera's pixel-to-world mapping by running a table of screens through one parameterised
// test, which converts a pixel to a world point and then converts that result back. Two further
// tests cover the measures derived from the screen size and the choice of the main camera. The
// screen size is shared state that must be set before a conversion, so the fixture puts 540x960
// back after each row.
struct ScreenCase {
  const char* label;
  int width, height;
  float orthographicSize;
  Vector3 cameraPosition;
  Vector3 screen;    // pixels, origin bottom left
  Vector3 expected;  // world point
};

class CameraTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void TearDown() override { Screen::Set(540, 960); }
  World world;
};

TEST_P(CameraTest, ScreenToWorldPointMapsPixelsOntoThePlayField) {
  const ScreenCase& c = GetParam();
  Screen::Set(c.width, c.height);
  GameObject* eye = GameObject::Create("Main Camera");
  eye->transform()->localPosition = c.cameraPosition;
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographicSize = c.orthographicSize;

  // Half the screen height spans orthographicSize units. At 540x960 and size 5 that is 96 pixels
  // per unit, so pixel (135, 720) gives (135 - 270) / 96 = -1.40625 and (720 - 480) / 96 = 2.5.
  // The input z is a distance in front of the camera: 10 from a camera at -10 lands on 0.
  Vector3 world = camera->ScreenToWorldPoint(c.screen);
  EXPECT_NEAR(world.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(world.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(world.z, c.expected.z, 1e-3f);

  // The way back starts from the computed point, not the expected one, so rounded table values
  // such as -2.3077 add no error here.
  Vector3 back = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
  EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
}

// 9:16 shows 5.625 units across; 9:19.5 at half-height 5 shows about 4.615,
// and at the fitted half-height 6.09375 (5 * 0.5625 / (1080/2340)) again 5.625.
const ScreenCase kCases[] = {
    {"NineBySixteenBottomLeft", 540, 960, 5, {0, 0, -10}, {0, 0, 10}, {-2.8125f, -5, 0}},
    {"NineBySixteenTopRight", 540, 960, 5, {0, 0, -10}, {540, 960, 10}, {2.8125f, 5, 0}},
    {"NineBySixteenCentre", 540, 960, 5, {0, 0, -10}, {270, 480, 0}, {0, 0, -10}},
    {"NineBySixteenQuarter", 540, 960, 5, {0, 0, -10}, {135, 720, 10}, {-1.40625f, 2.5f, 0}},
    {"NineBySixteenMovedCamera", 540, 960, 5, {1, -2, -10}, {540, 0, 10}, {3.8125f, -7, 0}},
    {"NineByNineteenHalfBottomLeft", 1080, 2340, 5, {0, 0, -10}, {0, 0, 10}, {-2.3077f, -5, 0}},
    {"NineByNineteenHalfFittedRight",
     1080,
     2340,
     6.09375f,
     {0, -1.09375f, -10},
     {1080, 1170, 10},
     {2.8125f, -1.09375f, 0}},
    {"NineByNineteenHalfFittedTop", 1080, 2340, 6.09375f, {0, -1.09375f, -10}, {540, 2340, 10}, {0, 5, 0}},
};

INSTANTIATE_TEST_SUITE_P(Screens, CameraTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           // GoogleTest builds the test name from this label, so labels must be
                           // unique and hold no spaces or punctuation.
                           return std::string(info.param.label);
                         });

TEST(CameraViewTest, VisibleWidthFollowsTheAspect) {
  World world;
  Screen::Set(540, 960);
  auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
  // orthographicSize is not set here, so this also pins its default of 5: 2 * 5 * 0.5625 = 5.625.
  EXPECT_FLOAT_EQ(2 * camera->orthographicSize * camera->aspect(), 5.625f);
  EXPECT_EQ(camera->pixelWidth(), 540);
  EXPECT_EQ(camera->pixelHeight(), 960);
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 96.0f);
}

TEST(CameraMainTest, PrefersTheEnabledCameraTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);

  auto* first = GameObject::Create("first")->AddComponent<Camera>();
  // Without a tagged camera, an untagged one serves as the fallback.
  EXPECT_EQ(Camera::main(), first);

  GameObject* taggedObject = GameObject::Create("tagged");
  taggedObject->tag = "MainCamera";
  auto* tagged = taggedObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), tagged);

  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  tagged->SetEnabled(true);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), tagged);

  Destroy(taggedObject);
  world.Frame();
  // The tagged camera is destroyed and the first one is on an inactive object, so neither
  // qualifies. The pointer `tagged` must not be used from here on.
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
