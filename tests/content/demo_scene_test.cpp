// The platform demo scene, run headless into the offscreen renderer: every
// layer works together and the picture has the expected colours.
#include <gtest/gtest.h>

#include <cmath>

#include "content/demo_scene.h"
#include "platform/platform_systems.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/render_system.h"
#include "platform/render/software_render_backend.h"

namespace {

bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

TEST(DemoScene, RunsHeadlessAndDrawsTheExpectedPicture) {
  LogCapture log;
  Screen::Set(540, 960);
  World world(nullptr, 3);
  PlatformSystems systems = PlatformSystems::AddTo(world, {.display = PlatformSystems::Display::Offscreen});
  RegisterDemoScene();
  SceneManager::LoadScene("demo");
  world.RunFrames(120);

  auto* backend = dynamic_cast<SoftwareRenderBackend*>(&systems.render->backend());
  ASSERT_NE(backend, nullptr);
  const PixelCanvas& canvas = backend->canvas();
  EXPECT_EQ(canvas.width(), 540);
  EXPECT_EQ(canvas.height(), 960);
  // Canvas rows start at the top of the picture.
  EXPECT_TRUE(Near(canvas.ColorAt(270, 600), Color::FromBytes(22, 24, 40)));    // background
  EXPECT_TRUE(Near(canvas.ColorAt(215, 880), Color::FromBytes(6, 214, 160)));   // the button
  EXPECT_TRUE(Near(canvas.ColorAt(80, 60), Color::FromBytes(255, 209, 102)));   // the bar's fill
  EXPECT_TRUE(Near(canvas.ColorAt(450, 60), Color::FromBytes(40, 44, 70)));     // the bar's back

  // The balls keep bouncing inside the walls, at their launch speed.
  for (Rigidbody2D* body : FindObjectsOfType<Rigidbody2D>()) {
    EXPECT_NEAR(body->velocity().magnitude(), 6.0f, 0.1f);
    EXPECT_LT(std::fabs(body->transform()->position().x), 2.7f);
  }
  for (const auto& entry : log.entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.line;
}

}  // namespace
