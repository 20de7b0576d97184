// The main scene drawn by the offscreen renderer after the splash, with the
// first wave on screen. With CANNONFALL_SCENE_PNG set the picture is saved
// there, which is how the scene's look is checked by eye.
#include <cstdlib>

#include "scene_fixture.h"

namespace scene_test {
namespace {

class SceneScreenshot : public MainSceneFixture {};

TEST_F(SceneScreenshot, DrawsTheSceneAfterTheSplash) {
  world->RunGameSeconds(6.0);
  ASSERT_NE(backend(), nullptr);
  if (const char* path = std::getenv("CANNONFALL_SCENE_PNG")) {
    EXPECT_TRUE(backend()->SavePng(path));
  }
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace scene_test
