// The small scene behaviours: fitting the view to the screen, placing
// objects by the fitted view, the splash, the panel timer.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "play/bottom_boundary_set.h"
#include "play/camera_scaler.h"
#include "play/lerpos.h"
#include "play/loading_screen.h"
#include "play/resolve_bug.h"
#include "play/screen_scaler.h"
#include "play/screen_scaler_ignore.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight16 = 960;     // 9:16, aspect 0.5625
constexpr int kHeight19_5 = 1170;  // 9:19.5, aspect about 0.4615

// A world with a main camera at (0, 0, -10); the screen size is global, so it
// is put back after each case.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedWidth = Screen::width();
    savedHeight = Screen::height();
    Screen::Set(kWidth, kHeight16);
    GameObject* view = GameObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform()->localPosition = Vector3(0, 0, -10);
    camera = view->AddComponent<Camera>();
  }
  void TearDown() override { Screen::Set(savedWidth, savedHeight); }

  World world;
  Camera* camera = nullptr;
  int savedWidth = 0;
  int savedHeight = 0;
};

struct CameraScalerCase {
  int height;
  bool maintainWidth;
  int adaptPosition;
  float halfHeight;
  Vector3 position;
};

class CameraScalerTest : public SceneFixture, public ::testing::WithParamInterface<CameraScalerCase> {};

TEST_P(CameraScalerTest, FitsTheMainCamera) {
  const CameraScalerCase& c = GetParam();
  Screen::Set(kWidth, c.height);
  auto* scaler = GameObject::Create("Fitter")->AddComponent<CameraScaler>();
  scaler->maintainWidth = c.maintainWidth;
  scaler->adaptPosition = c.adaptPosition;
  scaler->defaultWidth = 9;  // scene values are replaced at start-up
  scaler->defaultHeight = 9;
  world.Frame();
  EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-3f);
  Vector3 p = camera->transform()->position();
  EXPECT_NEAR(p.x, c.position.x, 1e-3f);
  EXPECT_NEAR(p.y, c.position.y, 1e-3f);
  EXPECT_FLOAT_EQ(p.z, -10);
  EXPECT_FLOAT_EQ(scaler->defaultWidth, 2.8125f);
  EXPECT_FLOAT_EQ(scaler->defaultHeight, 5);
  EXPECT_FLOAT_EQ(scaler->CameraPos.z, -10);
}

// 2.8125 / (540 / 1170) = 6.09375; the view grows by 1.09375 on one side.
INSTANTIATE_TEST_SUITE_P(Screens, CameraScalerTest,
                         ::testing::Values(CameraScalerCase{kHeight16, true, 1, 5, {0, 0}},
                                           CameraScalerCase{kHeight16, true, -1, 5, {0, 0}},
                                           CameraScalerCase{kHeight19_5, true, 1, 6.09375f, {0, -1.09375f}},
                                           CameraScalerCase{kHeight19_5, true, -1, 6.09375f, {0, 1.09375f}},
                                           CameraScalerCase{kHeight19_5, true, 0, 6.09375f, {0, 0}},
                                           // Keeping the height: 2.8125 - 5 * 0.4615 = 0.5048 sideways.
                                           CameraScalerCase{kHeight19_5, false, 1, 5, {0.50481f, 0}},
                                           CameraScalerCase{kHeight16, false, 1, 5, {0, 0}}));

struct LerposCase {
  float halfHeight;
  float y;
};

class LerposTest : public SceneFixture, public ::testing::WithParamInterface<LerposCase> {};

TEST_P(LerposTest, PlacesByTheViewHeightAfterTheFirstFrame) {
  camera->orthographicSize = GetParam().halfHeight;
  GameObject* object = GameObject::Create("Ground");
  object->transform()->localPosition = Vector3(1, 2, 3);
  auto* lerpos = object->AddComponent<Lerpos>();
  lerpos->min = -4;
  lerpos->max = -5;
  world.Frame();
  Vector3 p = object->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_NEAR(p.y, GetParam().y, 1e-4f);
  EXPECT_FLOAT_EQ(p.z, 0);
}

INSTANTIATE_TEST_SUITE_P(HalfHeights, LerposTest,
                         ::testing::Values(LerposCase{4, -4}, LerposCase{4.65f, -4}, LerposCase{4.98f, -4.495f},
                                           LerposCase{5.32f, -5}, LerposCase{6.09375f, -5}));

TEST_F(SceneFixture, LerposWaitsForTheCameraFittedInTheSameFrame) {
  // Lerpos starts before the fitter does, yet must see the fitted view.
  Screen::Set(kWidth, kHeight19_5);
  GameObject* object = GameObject::Create("Ground");
  auto* lerpos = object->AddComponent<Lerpos>();
  lerpos->min = -4;
  lerpos->max = -5;
  GameObject::Create("Fitter")->AddComponent<CameraScaler>();
  world.Frame();
  EXPECT_FLOAT_EQ(object->transform()->position().y, -5);
}

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameObject::Create("Game");
    game->SetActive(false);
    splash = GameObject::Create("Splash");
    splash->AddComponent<LoadingScreen>()->game = game;
  }
  World world;
  GameObject* game = nullptr;
  GameObject* splash = nullptr;
};

TEST_F(LoadingScreenTest, RevealsTheGameThenHidesItself) {
  world.RunGameSeconds(2.55);
  EXPECT_FALSE(game->activeSelf());
  world.RunGameSeconds(0.1);  // 2.65 s
  EXPECT_TRUE(game->activeSelf());
  EXPECT_TRUE(splash->activeSelf());
  world.RunGameSeconds(0.3);  // 2.95 s
  EXPECT_TRUE(splash->activeSelf());
  world.RunGameSeconds(0.1);  // 3.05 s
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_TRUE(game->activeSelf());
}

TEST_F(LoadingScreenTest, WaitsInGameTime) {
  world.Frame();
  Time::SetTimeScale(0);
  world.RunFrames(600);  // ten real seconds, no game time
  EXPECT_FALSE(game->activeSelf());
  Time::SetTimeScale(1);
  world.RunGameSeconds(2.7);
  EXPECT_TRUE(game->activeSelf());
}

class ResolveBugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = GameObject::Create("a");
    b = GameObject::Create("b");
    c = GameObject::Create("c");
    content = GameObject::Create("content");
    auto* fix = GameObject::Create("ResolveBug")->AddComponent<ResolveBug>();
    fix->a = a;
    fix->b = b;
    fix->c = c;
    fix->content = content;
    world.Frame();
  }
  World world;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* c = nullptr;
  GameObject* content = nullptr;
};

TEST_F(ResolveBugTest, StartCyclesThePanelsAndShiftsTheContent) {
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(c->activeSelf());
  Vector3 p = content->transform()->localPosition;
  EXPECT_FLOAT_EQ(p.x, 350);
  EXPECT_FLOAT_EQ(p.y, 0);
}

TEST_F(ResolveBugTest, BringsBBack120SecondsAfterStartThen180AfterItIsHidden) {
  world.RunGameSeconds(119.9);
  EXPECT_FALSE(b->activeSelf());
  world.RunGameSeconds(0.2);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());

  // While b is up its timer stands at zero, however long it stays.
  world.RunGameSeconds(300);
  b->SetActive(false);
  a->SetActive(true);
  world.RunGameSeconds(179.9);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  world.RunGameSeconds(0.2);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(a->activeSelf());
}

// The scaler is a singleton of the run: every case starts without one.
class ScreenScalerTest : public SceneFixture {
 protected:
  void SetUp() override {
    ScreenScaler::_instance = nullptr;
    SceneFixture::SetUp();
  }
  void TearDown() override {
    ScreenScaler::_instance = nullptr;
    SceneFixture::TearDown();
  }
  static Camera* MakeCamera(const char* name, float halfHeight) {
    auto* extra = GameObject::Create(name)->AddComponent<Camera>();
    extra->orthographicSize = halfHeight;
    return extra;
  }
  static int ScaleAllLines(const LogCapture& log) {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line == "### Scale All";
    return n;
  }
};

struct ScreenCase {
  int width;
  int height;
  float halfHeight;
};

class ScreenScalerScreens : public ScreenScalerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenScalerScreens, RaisesTheHalfHeightOfNarrowerScreensOnly) {
  Screen::Set(GetParam().width, GetParam().height);
  LogCapture log;
  GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  EXPECT_NEAR(camera->orthographicSize, GetParam().halfHeight, 1e-3f);
  EXPECT_EQ(ScaleAllLines(log), 1);
}

// 5 * 0.5625 / (540 / 1170) = 6.09375; 9:16 and wider stay at 5.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScalerScreens,
                         ::testing::Values(ScreenCase{kWidth, kHeight16, 5}, ScreenCase{kWidth, kHeight19_5, 6.09375f},
                                           ScreenCase{720, 1280, 5}, ScreenCase{768, 1024, 5},
                                           ScreenCase{1080, 2400, 6.25f}));

TEST_F(ScreenScalerTest, FitsInactiveCamerasAndSkipsIgnoredOnes) {
  Screen::Set(kWidth, kHeight19_5);
  Camera* hidden = MakeCamera("Hidden", 4);
  hidden->gameObject()->SetActive(false);
  Camera* ignored = MakeCamera("Ignored", 5);
  ignored->gameObject()->AddComponent<ScreenScalerIgnore>();
  GameObject* parent = GameObject::Create("Rig");
  Camera* child = MakeCamera("Child", 5);
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  EXPECT_NEAR(hidden->orthographicSize, 4 * 0.5625f * 1170 / 540, 1e-3f);
  EXPECT_FLOAT_EQ(ignored->orthographicSize, 5);
  EXPECT_NEAR(child->orthographicSize, 6.09375f, 1e-3f);
}

TEST_F(ScreenScalerTest, AnAdjustedCameraIsNotAdjustedAgain) {
  Screen::Set(kWidth, kHeight19_5);
  auto* scaler = GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  scaler->OnSceneLoaded("Main");  // a second scene-loaded with the same camera still there
  scaler->OnSceneLoaded("Main");
  EXPECT_NEAR(camera->orthographicSize, 6.09375f, 1e-3f);
}

TEST_F(ScreenScalerTest, SurvivesSceneLoadsAndFitsEachNewScene) {
  Screen::Set(kWidth, kHeight19_5);
  Ref<Camera> next;
  SceneManager::RegisterScene("Next", [&] { next = MakeCamera("Next Camera", 5); });
  auto* scaler = GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  LogCapture log;
  SceneManager::LoadScene("Next");
  world.Frame();
  ASSERT_TRUE(next);
  EXPECT_EQ(ScreenScaler::instance(), scaler);
  EXPECT_NEAR(next->orthographicSize, 6.09375f, 1e-3f);
  EXPECT_EQ(ScaleAllLines(log), 1);
  // Entries of the first scene's camera, gone with its scene, are dropped on the next walk.
  EXPECT_EQ(scaler->_listScaled.size(), 1u);
  EXPECT_EQ(scaler->_listScaled.back().get(), next->gameObject());
}

// Asks for a scene load from inside a frame, as the game's restart does.
class SceneReloader : public Behaviour<SceneReloader> {
 public:
  std::string scene;
  void Update() override {
    if (!scene.empty()) SceneManager::LoadScene(scene);
    scene.clear();
  }
};

TEST_F(ScreenScalerTest, TheSceneLoadedAgainKeepsTheFirstScaler) {
  Screen::Set(kWidth, kHeight19_5);
  Ref<Camera> sceneCamera;
  Ref<ScreenScaler> sceneScaler;
  SceneManager::RegisterScene("Main", [&] {
    sceneCamera = MakeCamera("Scene Camera", 5);
    GameObject* holder = GameObject::Create("ScreenScaler");
    sceneScaler = holder->AddComponent<ScreenScaler>();
    holder->AddComponent<SceneReloader>();
  });
  SceneManager::LoadScene("Main");
  world.Frame();
  ScreenScaler* first = ScreenScaler::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(sceneCamera->orthographicSize, 6.09375f, 1e-3f);

  LogCapture log;
  first->GetComponent<SceneReloader>()->scene = "Main";
  world.Frame();  // the load runs at the end of this frame
  world.Frame();
  EXPECT_EQ(ScreenScaler::instance(), first);
  EXPECT_FALSE(sceneScaler) << "the scene's own copy removes itself";
  ASSERT_TRUE(sceneCamera);
  EXPECT_NEAR(sceneCamera->orthographicSize, 6.09375f, 1e-3f);
  EXPECT_EQ(ScaleAllLines(log), 1);
}

TEST(BottomBoundarySetTest, SitsJustUnderTheCannonAfterThreeTenthsOfASecond) {
  World world;
  GameObject* cannon = GameObject::Create("Cannon");
  cannon->transform()->localPosition = Vector3(0.5f, -4.2f, 1);
  GameObject* boundary = GameObject::Create("Boundary");
  boundary->transform()->localPosition = Vector3(0, -9, 0);
  boundary->AddComponent<BottomBoundarySet>()->player = cannon->transform();
  world.Frame();
  // The cannon may still be moved by the fitting of the first frames.
  cannon->transform()->localPosition = Vector3(0.5f, -4.5f, 1);
  world.RunGameSeconds(0.25);
  EXPECT_FLOAT_EQ(boundary->transform()->position().y, -9);
  world.RunGameSeconds(0.1);
  Vector3 p = boundary->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, -4.6f);
  EXPECT_FLOAT_EQ(p.z, 1);
}

TEST(BottomBoundarySetTest, ABoundaryGoneBeforeTheDelayIsLeftAlone) {
  World world;
  GameObject* cannon = GameObject::Create("Cannon");
  GameObject* boundary = GameObject::Create("Boundary");
  boundary->AddComponent<BottomBoundarySet>()->player = cannon->transform();
  world.Frame();
  Destroy(boundary);
  world.RunGameSeconds(0.5);  // the helper's action must not touch the freed boundary
  SUCCEED();
}

}  // namespace
