// Backends chosen by name, and the window backend under SDL's dummy video
// driver (the test environment sets SDL_VIDEODRIVER=dummy).
#include "platform/render/render_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/render/draw_list.h"
#include "platform/render/sdl_window_backend.h"

namespace {

class BackendTest : public ::testing::Test {
 protected:
  ~BackendTest() override { Screen::Set(540, 960); }
};

TEST_F(BackendTest, CreateByNameFallsBackToOffscreen) {
  struct Case {
    const char* asked;
    const char* expected;
    bool warns;
  };
  const Case cases[] = {
      {"null", "null", false}, {"software", "software", false}, {"bogus", "software", true}};
  for (const Case& c : cases) {
    LogCapture log;
    // A 9:16 size, so that the picture is the whole surface.
    std::unique_ptr<RenderBackend> backend = RenderBackend::Create(c.asked, 72, 128);
    ASSERT_NE(backend, nullptr) << c.asked;
    EXPECT_EQ(backend->name(), c.expected) << c.asked;
    EXPECT_EQ(backend->width(), 72);
    EXPECT_EQ(backend->height(), 128);
    EXPECT_EQ(log.ContainsPart("Unknown render backend 'bogus'"), c.warns) << c.asked;
  }
}

TEST_F(BackendTest, NullBackendHasNoScreenshot) {
  LogCapture log;
  auto backend = RenderBackend::Create("null");
  EXPECT_FALSE(backend->SavePng("/tmp/never.png"));
  EXPECT_TRUE(log.ContainsPart("keeps no pixels"));
}

// Both ways to the screen: the window's own surface (chosen on a machine
// without a graphics device) and an SDL renderer (always, once one is asked
// for by name).
class WindowPresentationTest : public BackendTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (GetParam()) setenv("SDL_RENDER_DRIVER", GetParam(), 1);
    else unsetenv("SDL_RENDER_DRIVER");
  }
  void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }
};

TEST_P(WindowPresentationTest, WindowSetsTheScreenDrawsAndReadsItsPixelsBack) {
  SdlWindowBackend window(90, 160);
  if (!window.isOpen()) GTEST_SKIP() << "no video driver";
  // A renderer asked for by name is made; without one, the surface only
  // where the machine has no graphics device.
  if (GetParam()) {
    EXPECT_FALSE(window.presentsThroughSurface());
  }
  if (window.presentsThroughSurface()) {
    EXPECT_FALSE(window.isAccelerated());
  }
  EXPECT_EQ(Screen::width(), 90);
  EXPECT_EQ(Screen::height(), 160);

  DrawList list;
  DrawItem box;
  box.space = DrawSpace::Screen;
  box.transform.a = box.transform.d = 20;
  box.transform.tx = box.transform.ty = 10;  // the bottom-left 20x20 pixels
  box.color = Color(0, 1, 0);
  list.Add(box);
  RenderView view;
  view.backgroundColor = Color(1, 0, 0);
  LogCapture log;
  window.BeginFrame();
  window.Draw(list, view);
  EXPECT_EQ(window.canvas().At(5, 5), 0xFFFF0000u);    // top left: background
  EXPECT_EQ(window.canvas().At(5, 155), 0xFF00FF00u);  // bottom left: the box
  EXPECT_FALSE(window.quitRequested());
  // The first frame on screen is timed from the start, once.
  EXPECT_TRUE(log.ContainsPart("First frame shown "));
  EXPECT_TRUE(log.ContainsPart(window.presentsThroughSurface() ? "(window surface, " : "(renderer, "));
  log.Clear();
  window.Draw(list, view);
  EXPECT_FALSE(log.ContainsPart("First frame shown"));

  // One file per case: ctest runs the cases at the same time.
  auto path = std::filesystem::temp_directory_path() /
              ("cannonfall_window_shot_" + std::string(GetParam() ? GetParam() : "machine") + ".png");
  ASSERT_TRUE(window.SavePng(path.string()));
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[19], 90);   // IHDR width, low byte
  EXPECT_EQ(header[23], 160);  // IHDR height, low byte
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Presentations, WindowPresentationTest, ::testing::Values(nullptr, "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param ? "Renderer" : "ChosenByTheMachine");
                         });

}  // namespace
