// The small scene behaviours: fitting the view and the UI to the screen,
// placing objects by the fitted view, the bottom boundary, the sound switch,
// the tabs, the splash, the panel timer and two small animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/bottom_boundary_set.h"
#include "play/button_group.h"
#include "play/camera_scaler.h"
#include "play/lerpos.h"
#include "play/loading_screen.h"
#include "play/random_sprite.h"
#include "play/resolve_bug.h"
#include "play/screen_scaler.h"
#include "play/screen_scaler_ignore.h"
#include "play/sound_manager.h"
#include "play/ui_rotate.h"

namespace {

// The cases at 9:16 and 9:19.5 share this width, so between them the aspect changes through the
// height alone.
constexpr int kWidth = 540;
constexpr int kHeight16 = 960;     // 9:16, aspect 0.5625
constexpr int kHeight19_5 = 1170;  // 9:19.5, aspect about 0.4615

// A world with a main camera at (0, 0, -10); the screen size is global, so it
// is put back after each case.
class SceneFixture : public ::testing::Test {
 protected:
  // World is a member, so it already exists when this runs and the camera is created inside it.
  // The old screen size is read before Set overwrites it.
  void SetUp() override {
    savedWidth = Screen::width();
    savedHeight = Screen::height();
    Screen::Set(kWidth, kHeight16);
    GameObject* view = GameObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform()->localPosition = Vector3(0, 0, -10);
    camera = view->AddComponent<Camera>();
  }
  // Runs while world is still alive, since gtest destroys the fixture after TearDown. A derived
  // fixture with its own TearDown has to call this one, or the changed size leaks into later
  // cases.
  void TearDown() override { Screen::Set(savedWidth, savedHeight); }

  World world;
  Camera* camera = nullptr;
  int savedWidth = 0;
  int savedHeight = 0;
};

// One screen with one fitter setting, and the view expected from them. The height is paired with
// kWidth. The z of position is not compared, because the test expects the camera to stay at -10 in
// each case.
struct CameraScalerCase {
  int height;
  bool maintainWidth;
  int adaptPosition;
  float halfHeight;
  Vector3 position;
};

// gtest finds this overload through the argument type and uses it to name the parameter in a
// failure message, in place of a dump of raw bytes.
void PrintTo(const CameraScalerCase& c, std::ostream* os) {
  *os << "540x" << c.height << (c.maintainWidth ? " width" : " height") << " adapt " << c.adaptPosition;
}

class CameraScalerTest : public SceneFixture, public ::testing::WithParamInterface<CameraScalerCase> {};

// The fitter's fields are set before the first frame, because that frame is when it starts and
// does its fitting. The camera keeps its default half-height of 5 until then.
TEST_P(CameraScalerTest, FitsTheMainCamera) {
  const CameraScalerCase& c = GetParam();
  Screen::Set(kWidth, c.height);
  auto* scaler = GameObject::Create("Fitter")->AddComponent<CameraScaler>();
  scaler->maintainWidth = c.maintainWidth;
  scaler->adaptPosition = c.adaptPosition;
  // Nine differs from both 2.8125 and 5, so the checks below can tell replaced values from kept
  // ones.
  scaler->defaultWidth = 9;  // scene values are replaced at start-up
  scaler->defaultHeight = 9;
  world.Frame();
  EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-3f);
  Vector3 p = camera->transform()->position();
  EXPECT_NEAR(p.x, c.position.x, 1e-3f);
  EXPECT_NEAR(p.y, c.position.y, 1e-3f);
  // Shifting the view may move the camera in x and y, but its depth must survive.
  EXPECT_FLOAT_EQ(p.z, -10);
  // 5 * 0.5625 = 2.8125. The reference width belongs to a 9:16 screen and is the same on the
  // 9:19.5 rows, so it is not taken from the current aspect.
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

// A camera half-height and the y at which an object ranging from -4 to -5 should end up.
struct LerposCase {
  float halfHeight;
  float y;
};

void PrintTo(const LerposCase& c, std::ostream* os) { *os << "half-height " << c.halfHeight; }

class LerposTest : public SceneFixture, public ::testing::WithParamInterface<LerposCase> {};

// The half-height is written straight to the camera, with no fitter in the scene, so this checks
// the mapping from view height to y by itself.
TEST_P(LerposTest, PlacesByTheViewHeightAfterTheFirstFrame) {
  camera->orthographicSize = GetParam().halfHeight;
  GameObject* object = GameObject::Create("Ground");
  // None of these three numbers may survive: placing replaces the whole position, so x and z are
  // expected at 0 and not at 1 and 3.
  object->transform()->localPosition = Vector3(1, 2, 3);
  auto* lerpos = object->AddComponent<Lerpos>();
  // The names refer to the ends of the view-height range, not to the size of the numbers: min is
  // used for short views and max for tall ones, and here max is the lower place in the world.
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
  // Created ahead of the fitter on purpose, since the creation order is what makes Lerpos start
  // first.
  GameObject* object = GameObject::Create("Ground");
  auto* lerpos = object->AddComponent<Lerpos>();
  lerpos->min = -4;
  lerpos->max = -5;
  GameObject::Create("Fitter")->AddComponent<CameraScaler>();
  world.Frame();
  // The fitted half-height is 6.09375, past the top of the range, hence -5. Had Lerpos read the
  // unfitted 5, the fraction would be 0.35 * 1.5 = 0.525 and y would be -4.525.
  EXPECT_FLOAT_EQ(object->transform()->position().y, -5);
}

// The game object starts hidden and the splash visible, the state in which LoadingScreen takes
// over. No camera or screen size is involved, so this does not build on SceneFixture.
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

// Each change is bracketed by a check shortly before and shortly after it: the reveal lies between
// 2.55 and 2.65 seconds, the hiding between 2.95 and 3.05. The margins leave room for whole
// frames.
TEST_F(LoadingScreenTest, RevealsTheGameThenHidesItself) {
  world.RunGameSeconds(2.55);
  EXPECT_FALSE(game->activeSelf());
  world.RunGameSeconds(0.1);  // 2.65 s
  EXPECT_TRUE(game->activeSelf());
  // The two overlap for a while, so the splash still covers the game when it first appears.
  EXPECT_TRUE(splash->activeSelf());
  world.RunGameSeconds(0.3);  // 2.95 s
  EXPECT_TRUE(splash->activeSelf());
  world.RunGameSeconds(0.1);  // 3.05 s
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_TRUE(game->activeSelf());
}

TEST_F(LoadingScreenTest, WaitsInRealTimeSoStoppedGameTimeCannotHoldIt) {
  // A level-up taken under the splash stops game time; the splash still lifts.
  world.Frame();
  // Set after one normal frame, so the splash has already started its wait when game time stops.
  Time::SetTimeScale(0);
  // Counted in frames because game seconds no longer advance. At 60 frames a second, 150 frames
  // are 2.5 s, 12 more make 2.7 s and 30 more make 3.2 s, on either side of the same two changes
  // as above.
  world.RunFrames(150);  // 2.5 real seconds, no game time
  EXPECT_FALSE(game->activeSelf());
  world.RunFrames(12);  // 2.7 s
  EXPECT_TRUE(game->activeSelf());
  world.RunFrames(30);  // 3.2 s
  EXPECT_FALSE(splash->activeSelf());
}

// Wires three panels and a content object to one ResolveBug. The frame at the end of SetUp lets it
// start, so each case begins with the start-up work done and its timer running.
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

// Checks the state left behind by the start: b is the hidden panel, and the content has moved 350
// along x and not at all along y.
TEST_F(ResolveBugTest, StartCyclesThePanelsAndShiftsTheContent) {
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(c->activeSelf());
  Vector3 p = content->transform()->localPosition;
  EXPECT_FLOAT_EQ(p.x, 350);
  EXPECT_FLOAT_EQ(p.y, 0);
}

TEST_F(ResolveBugTest, BringsBBack120SecondsAfterStartThen180AfterItIsHidden) {
  // 119.9 and then 0.2 more straddle the 120 second mark, and the same pair of steps is used
  // around 180 below.
  world.RunGameSeconds(119.9);
  EXPECT_FALSE(b->activeSelf());
  world.RunGameSeconds(0.2);
  EXPECT_TRUE(b->activeSelf());
  // The return of b also hides the other two panels.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());

  // While b is up its timer stands at zero, however long it stays.
  world.RunGameSeconds(300);
  b->SetActive(false);
  // Shown again by hand, because the return of b had hidden it. Without this the last check could
  // not see a being hidden a second time.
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
  // The instance is static and outlives a World, so it is cleared on both sides of a case; a
  // leftover would make the next scaler treat itself as a second copy.
  void SetUp() override {
    ScreenScaler::_instance = nullptr;
    SceneFixture::SetUp();
  }
  void TearDown() override {
    ScreenScaler::_instance = nullptr;
    SceneFixture::TearDown();
  }
  // The camera gets no MainCamera tag, so cases that use it also show that the scaler reaches
  // cameras other than the main one.
  static Camera* MakeCamera(const char* name, float halfHeight) {
    auto* extra = GameObject::Create(name)->AddComponent<Camera>();
    extra->orthographicSize = halfHeight;
    return extra;
  }
  // Counts exact matches of the line logged for a walk over the scene, which lets a case check how
  // often the scaler ran and not just the sizes it left.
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
  float match;  // of a canvas scaler that starts at 1
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ScreenScalerScreens : public ScreenScalerTest, public ::testing::WithParamInterface<ScreenCase> {};

// The width-match falls by the factor by which the view grows. At 1080x2400 the aspect is 0.45, so
// the half-height is 5 * 0.5625 / 0.45 = 6.25 and the match 0.45 / 0.5625 = 0.8. 768x1024 has
// aspect 0.75, wider than 9:16, and changes nothing.
TEST_P(ScreenScalerScreens, RaisesTheHalfHeightOfNarrowerScreensOnly) {
  Screen::Set(GetParam().width, GetParam().height);
  auto* canvasScaler = GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
  canvasScaler->matchWidthOrHeight = 1;
  auto* ignoredScaler = GameObject::Create("Overlay")->AddComponent<CanvasScaler>();
  ignoredScaler->matchWidthOrHeight = 1;
  // The marker sits on the same object as the canvas scaler it protects, which must keep its 1 on
  // narrow screens too.
  ignoredScaler->gameObject()->AddComponent<ScreenScalerIgnore>();
  // Opened before the scaler exists, so the walk at its start is captured.
  LogCapture log;
  GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  EXPECT_NEAR(camera->orthographicSize, GetParam().halfHeight, 1e-3f);
  EXPECT_NEAR(canvasScaler->matchWidthOrHeight, GetParam().match, 1e-4f);
  EXPECT_FLOAT_EQ(ignoredScaler->matchWidthOrHeight, 1);
  EXPECT_EQ(ScaleAllLines(log), 1);
}

// 5 * 0.5625 / (540 / 1170) = 6.09375 and a match of (540 / 1170) / 0.5625 = 0.8205;
// 9:16 and wider stay as they are.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScalerScreens,
                         ::testing::Values(ScreenCase{kWidth, kHeight16, 5, 1},
                                           ScreenCase{kWidth, kHeight19_5, 6.09375f, 0.82051f},
                                           ScreenCase{720, 1280, 5, 1}, ScreenCase{768, 1024, 5, 1},
                                           ScreenCase{1080, 2400, 6.25f, 0.8f}));

// Covers two ways of being inactive: Hidden is switched off itself, while Child is active but sits
// under a parent that is switched off. Both must be fitted, or they would show the wrong view once
// activated.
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
  // 4 * 0.5625 * 1170 / 540 = 4.875: the camera's own half-height is scaled, not replaced by a
  // common value.
  EXPECT_NEAR(hidden->orthographicSize, 4 * 0.5625f * 1170 / 540, 1e-3f);
  EXPECT_FLOAT_EQ(ignored->orthographicSize, 5);
  EXPECT_NEAR(child->orthographicSize, 6.09375f, 1e-3f);
}

// The factor here is 1.21875. Applied a second time it would turn 6.09375 into about 7.427, so the
// scaler has to remember which cameras it has done.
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
  // A Ref notices when its object is destroyed, so the check after the load proves that the camera
  // is alive as well as created.
  Ref<Camera> next;
  SceneManager::RegisterScene("Next", [&] { next = MakeCamera("Next Camera", 5); });
  auto* scaler = GameObject::Create("ScreenScaler")->AddComponent<ScreenScaler>();
  world.Frame();
  // Starts after the first frame, so the walk over the first scene is not counted.
  LogCapture log;
  SceneManager::LoadScene("Next");
  world.Frame();
  ASSERT_TRUE(next);
  // The scaler was created in the scene that has just been replaced; finding the same pointer here
  // shows that it outlived the load.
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
    // Cleared so that one request gives one load. This component shares its object with the
    // surviving scaler, so it survives too and would otherwise reload the scene each frame.
    scene.clear();
  }
};

// The builder runs twice and overwrites both Refs each time, so after the reload they refer to the
// second camera and the second scaler, while first still points to the original.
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
  // Gives the objects of the reloaded scene a frame in which to start, so that the extra scaler
  // can remove itself and the new camera can be fitted.
  world.Frame();
  EXPECT_EQ(ScreenScaler::instance(), first);
  EXPECT_FALSE(sceneScaler) << "the scene's own copy removes itself";
  ASSERT_TRUE(sceneCamera);
  EXPECT_NEAR(sceneCamera->orthographicSize, 6.09375f, 1e-3f);
  // Two scalers existed for a moment, yet a single walk is logged: the copy must leave without
  // scaling anything.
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
  // Still short of the delay, so the boundary keeps its own -9; the next 0.1 s carries it past.
  world.RunGameSeconds(0.25);
  EXPECT_FLOAT_EQ(boundary->transform()->position().y, -9);
  world.RunGameSeconds(0.1);
  Vector3 p = boundary->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, -4.6f);
  EXPECT_FLOAT_EQ(p.z, 1);
}

// Two things can vanish during the delay: the setter alone, or the whole boundary object. In both
// cases the pending action must do nothing, and it must not touch the destroyed object.
TEST(BottomBoundarySetTest, ABoundaryGoneBeforeTheDelayIsLeftAlone) {
  World world;
  GameObject* cannon = GameObject::Create("Cannon");
  cannon->transform()->localPosition = Vector3(0.5f, -4.2f, 1);
  auto addBoundary = [&](const char* name) {
    GameObject* boundary = GameObject::Create(name);
    boundary->transform()->localPosition = Vector3(0, -9, 0);
    boundary->AddComponent<BottomBoundarySet>()->player = cannon->transform();
    return boundary;
  };
  GameObject* kept = addBoundary("Kept");  // loses only its setter
  Ref<GameObject> gone = addBoundary("Gone");
  // Lets both setters start and schedule their placing before they are destroyed.
  world.Frame();
  Destroy(kept->GetComponent<BottomBoundarySet>());
  Destroy(gone.get());
  world.RunGameSeconds(0.5);
  EXPECT_FALSE(gone);
  EXPECT_FLOAT_EQ(kept->transform()->position().y, -9) << "a removed setter places nothing";

  // The helper that ran the skipped actions goes on: a new setter still places its boundary.
  GameObject* later = addBoundary("Later");
  world.RunGameSeconds(0.5);
  // -4.2 - 0.1 = -4.3, with the cannon where it was first put.
  EXPECT_FLOAT_EQ(later->transform()->position().y, -4.3f);
}

// ---------------------------------------------------------------- sound switch

class SoundSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundManager::_instance = nullptr; }
  // SetStore is given a raw pointer to a store that belongs to the case, so it is detached here
  // and does not carry over into the next one.
  void TearDown() override {
    PlayerPrefs::SetStore(nullptr);
    SoundManager::_instance = nullptr;
  }

  /// The scene's sound button: an icon under a canvas and the switch.
  static void BuildScene() {
    // Static and free of captures, so the same function can be registered as a scene builder or
    // called directly.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* icon = GameObject::Create("SoundIcon");
    icon->transform()->SetParent(canvas->transform(), false);
    auto* image = icon->AddComponent<Image>();
    image->sprite = on;
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sound->soundImage = image;
    sound->spSound = on;
    sound->spNoSound = off;
  }
  // Goes through the current instance each time, so after a reload it returns the new scene's icon
  // and not the destroyed one.
  static Image* Icon() { return SoundManager::_instance->soundImage.get(); }

  // Shared by the scene builder and the checks, which compare sprite handles, so both must use
  // these same two objects.
  inline static const SpriteRef on = Sprite::Make("sound", SpriteShape::Circle);
  inline static const SpriteRef off = Sprite::Make("noSound", SpriteShape::Ring);
};

TEST_F(SoundSwitchTest, TheSettingSurvivesAReloadOfTheScene) {
  auto store = PreferenceStore::InMemory();
  PlayerPrefs::SetStore(store.get());
  // Declared after the store and therefore destroyed before it, so the store outlives the switches
  // in this world.
  World world;
  SceneManager::RegisterScene("Main", BuildScene);
  SceneManager::LoadScene("Main");
  world.Frame();
  Ref<SoundManager> firstHandle = SoundManager::_instance;
  SoundManager* first = firstHandle.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->hasSound) << "a fresh install has sound";
  EXPECT_EQ(Icon()->sprite, on);
  // Starting up reads the setting without writing it; the key first appears when the switch is
  // used.
  EXPECT_FALSE(store->HasKey("SOUND"));

  first->TurnOnOffSound();
  EXPECT_FALSE(first->hasSound);
  EXPECT_EQ(Icon()->sprite, off);
  // The stored number is the reverse of hasSound: 1 means muted and 0 means sound on. The fallback
  // of -1 keeps a missing key from passing for either.
  EXPECT_EQ(store->GetInt("SOUND", -1), 1);

  SceneManager::LoadScene("Main");
  world.Frame();
  SoundManager* second = SoundManager::_instance.get();
  ASSERT_NE(second, nullptr);
  // The reload freed the first switch; a new one may reuse its address, so
  // the handle (which observes destruction) tells them apart, not the pointer.
  EXPECT_FALSE(firstHandle) << "the reload replaces the switch";
  EXPECT_FALSE(second->hasSound);
  EXPECT_EQ(Icon()->sprite, off);

  second->TurnOnOffSound();
  EXPECT_TRUE(second->hasSound);
  EXPECT_EQ(Icon()->sprite, on);
  EXPECT_EQ(store->GetInt("SOUND", -1), 0);
  SceneManager::LoadScene("Main");
  world.Frame();
  EXPECT_TRUE(SoundManager::_instance->hasSound);
  EXPECT_EQ(Icon()->sprite, on);
}

// Runs the game twice against one file on disk. The inner block is the first run; its store and
// world are gone before the file is opened again, so the setting can come back only through the
// file.
TEST_F(SoundSwitchTest, TheNextStartOfTheGameBeginsMuted) {
  std::string dir = ::testing::TempDir() + "/sound_switch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  // Removes what an earlier run may have left, since an old setting would change the starting
  // state.
  std::filesystem::remove_all(dir);
  std::string path = PreferenceStore::PathIn(dir);
  {
    auto store = PreferenceStore::Open(path);
    PlayerPrefs::SetStore(store.get());
    World world;
    BuildScene();
    world.Frame();
    SoundManager::_instance->TurnOnOffSound();
    // Detached before the block ends, so PlayerPrefs does not keep a pointer to the store
    // destroyed there.
    PlayerPrefs::SetStore(nullptr);
  }
  auto store = PreferenceStore::Open(path);
  PlayerPrefs::SetStore(store.get());
  World world;
  BuildScene();
  // The saved mute is applied during the first frame, so a new switch reports sound until then
  // even though the file says muted.
  EXPECT_TRUE(SoundManager::_instance->hasSound) << "read once before the first frame";
  world.Frame();
  EXPECT_FALSE(SoundManager::_instance->hasSound);
  EXPECT_EQ(Icon()->sprite, off);
  // The order matters: PlayerPrefs lets go of the store, the store is closed, and then its
  // directory is deleted.
  PlayerPrefs::SetStore(nullptr);
  store.reset();
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- tabs

class ButtonGroupTest : public ::testing::Test {
 protected:
  // Builds three tabs, each an image and a button with a caption below it. The group's fields are
  // filled after it is added but before a frame has run, so it sees them when it starts.
  void SetUp() override {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    group = GameObject::Create("Tabs")->AddComponent<buttonGroup>();
    for (int i = 0; i < 3; ++i) {
      GameObject* button = GameObject::Create("Tab" + std::to_string(i));
      button->transform()->SetParent(canvas->transform(), false);
      // Differs from both color1 and the black of a selected tab, so an image the group has not
      // touched can be recognised.
      button->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 1);
      button->AddComponent<Button>();
      GameObject* caption = GameObject::Create("Caption");
      caption->transform()->SetParent(button->transform(), false);
      caption->AddComponent<Text>();
      group->buttons.push_back(button);
    }
    group->smallWidth = 100;
    group->smallHeight = 40;
    group->bigWidth = 140;
    group->bigHeight = 60;
    group->color1 = Color(0.9f, 0.8f, 0.1f, 1);
  }
  GameObject* Tab(int i) const { return group->buttons[static_cast<size_t>(i)].get(); }
  // Checks each tab and not just the chosen one, so a tab that keeps its selected look after the
  // selection moves on is caught. The selected tab is black, 140 by 60, with an opaque white
  // caption; the rest have color1, 100 by 40, and white at 0.8 alpha.
  void ExpectSelected(int selected) const {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("tab " + std::to_string(i));
      bool on = i == selected;
      EXPECT_EQ(Tab(i)->GetComponent<Image>()->color, on ? Color(0, 0, 0, 1) : group->color1);
      Vector2 size = Tab(i)->GetComponent<RectTransform>()->sizeDelta;
      EXPECT_EQ(size, on ? Vector2(140, 60) : Vector2(100, 40));
      EXPECT_EQ(Tab(i)->GetComponentInChildren<Text>()->color, on ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.8f));
    }
  }
  World world;
  buttonGroup* group = nullptr;
};

TEST_F(ButtonGroupTest, StartsOnTheFirstTabAndAPressMovesTheSelection) {
  group->sizeChange = group->colorChange = group->textChange = true;
  world.Frame();
  ExpectSelected(0);
  Tab(2)->GetComponent<Button>()->Press();
  ExpectSelected(2);
  // Pressing the tab that is already selected must leave the selection where it is, not toggle it
  // off.
  Tab(2)->GetComponent<Button>()->Press();
  ExpectSelected(2);
  Tab(1)->GetComponent<Button>()->Press();
  ExpectSelected(1);
}

// With textChange alone switched on, a press still moves the caption colours, while images keep
// their own colour and sizes stay at 100 by 100, which matches neither the small nor the big size.
TEST_F(ButtonGroupTest, LooksChangeOnlyWhereSwitchedOn) {
  group->textChange = true;
  world.Frame();
  Tab(1)->GetComponent<Button>()->Press();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Tab(i)->GetComponent<Image>()->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(Tab(i)->GetComponent<RectTransform>()->sizeDelta, Vector2(100, 100));
  }
  EXPECT_EQ(Tab(1)->GetComponentInChildren<Text>()->color, Color(1, 1, 1, 1));
  EXPECT_EQ(Tab(0)->GetComponentInChildren<Text>()->color, Color(1, 1, 1, 0.8f));
}

// ---------------------------------------------------------------- small animations

TEST(RandomSpriteTest, EachShowingPicksOneOfTheSprites) {
  World world;
  std::vector<SpriteRef> sprites{Sprite::Make("a", SpriteShape::Box), Sprite::Make("b", SpriteShape::Circle),
                                 Sprite::Make("c", SpriteShape::Ring)};
  GameObject* object = GameObject::Create("Picture");
  // Hidden before the components are added, so the first showing happens inside the loop, when the
  // sprite list is already filled.
  object->SetActive(false);
  auto* image = object->AddComponent<Image>();
  object->AddComponent<RandomSprite>()->sprites = sprites;
  std::set<const Sprite*> seen;
  // If the picks are even, the chance that 40 showings miss one of three sprites is about 3 *
  // (2/3)^40, or roughly 3 in 10 million, so the check for all three is steady in practice.
  for (int i = 0; i < 40; ++i) {
    object->SetActive(true);
    ASSERT_NE(std::find(sprites.begin(), sprites.end(), image->sprite), sprites.end());
    seen.insert(image->sprite.get());
    object->SetActive(false);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(RandomSpriteTest, AnEmptyListKeepsThePicture) {
  World world;
  SpriteRef own = Sprite::Make("own", SpriteShape::Box);
  GameObject* object = GameObject::Create("Picture");
  // As above, the object is activated after setup, so the showing with an empty list really takes
  // place.
  object->SetActive(false);
  object->AddComponent<Image>()->sprite = own;
  object->AddComponent<RandomSprite>();
  object->SetActive(true);
  EXPECT_EQ(object->GetComponent<Image>()->sprite, own);
}

TEST(UIRotateTest, TurnsClockwiseAt20DegreesPerSecondOfGameTime) {
  World world;
  GameObject* spinner = GameObject::Create("Spinner");
  spinner->AddComponent<RectTransform>();
  spinner->AddComponent<UIRotate>();
  world.RunGameSeconds(1.5);
  // 1.5 s * 20 degrees = 30, negative because clockwise. One frame at 60 a second turns it by a
  // third of a degree, so the tolerance of 0.5 allows for one frame more or less.
  EXPECT_NEAR(spinner->transform()->localRotation, -30, 0.5f);
}

}  // namespace
