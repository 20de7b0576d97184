// The cannon and its balls on a real play field: aiming from the pointer,
// automatic fire, the pool, the two rescue rules, the hit sound and recall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "economy/statistics.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/ball.h"
#include "play/game_manager.h"
#include "play/player.h"
#include "play/sound_manager.h"

namespace {

// Degrees in one radian. The aim tests divide a case's angle by it before calling std::sin and
// std::cos, so 30 degrees becomes about 0.524.
constexpr float kDegrees = 57.29578f;
/// Balls pass through each other, as in the scene.
constexpr int kBallLayer = 8;

/// A bouncy, frictionless surface, as the scene gives balls, walls and blocks.
constexpr PhysicsMaterial2D kBouncy{0, 1};

// A play field: camera with half-height 5 on a 540x960 screen (96 pixels per
// unit, centre at pixel (270, 480)), the cannon at (0, -2) with its muzzle
// 0.3 above, a ball template, and the upgrades and the game manager as plain
// components on inactive objects so that only the cannon and the balls run.
class PlayField : public ::testing::Test {
 protected:
  // The world runs on a manual clock that moves frameStep seconds per frame, so the frame counts
  // and times in these tests do not depend on the speed of the machine.
  explicit PlayField(double frameStep = 1.0 / 60.0) : world(std::make_unique<ManualClock>(frameStep)) {}

  // Builds the scene in dependency order: screen size and preferences, then the engine systems,
  // then the objects that use them. The values set here are the baseline the tests count on: two
  // shots a second, at most ten balls out, 6.5 units per second and 3 damage.
  void SetUp() override {
    Screen::Set(540, 960);
    PlayerPrefs::SetStore(prefs.get());
    world.AddSystem<PhysicsWorld2D>();
    canvases = &world.AddSystem<CanvasSystem>();
    world.AddSystem<InputSystem>();

    GameObject* view = GameObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform()->localPosition = Vector3(0, 0, -10);
    camera = view->AddComponent<Camera>();

    GameObject* economy = GameObject::Create("Economy");
    // The object is made inactive before its components are added, so neither of them runs its own
    // start-up. That is why both _instance pointers are set by hand below, and why boostTime and
    // isPaused stay exactly as a test writes them.
    economy->SetActive(false);
    stats = economy->AddComponent<Statistics>();
    stats->maxBallNum = 10;
    stats->ballDamage = Amount(3);
    stats->ballSpeed = 6.5f;
    stats->fireRate = 2;
    Statistics::_instance = stats;
    gm = economy->AddComponent<GameManager>();
    GameManager::_instance = gm;

    ballTemplate = GameObject::CreateTemplate("Ball");
    ballTemplate->tag = "Ball";
    ballTemplate->layer = kBallLayer;
    world.GetSystem<PhysicsWorld2D>()->IgnoreLayerCollision(kBallLayer, kBallLayer);
    auto* body = ballTemplate->AddComponent<Rigidbody2D>();
    // Without gravity a fired ball keeps a straight line and a constant speed, which the timing
    // sums below rely on. Recall raises the scale to 1, and the return to the pool is expected to
    // bring it back to 0.
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    ballTemplate->AddComponent<CircleCollider2D>()->sharedMaterial = kBouncy;
    Ball* ball = ballTemplate->AddComponent<Ball>();
    // Both trails start inactive, so a test that finds one active knows that a shot or a recall
    // switched it on.
    ball->trail = Child(ballTemplate, "Trail");
    ball->trailBooster = Child(ballTemplate, "TrailBooster");
    ball->music = ballTemplate->AddComponent<AudioSource>();

    GameObject* cannon = GameObject::Create("Cannon");
    cannon->transform()->localPosition = Vector3(0, -2, 0);
    player = cannon->AddComponent<Player>();
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetParent(cannon->transform(), false);
    muzzle->transform()->localPosition = Vector3(0, 0.3f, 0);
    player->fireTransform = muzzle->transform();
    player->trajectories = GameObject::Create("Dots");
    player->trajectories->SetActive(false);
    player->ballTemplate = ballTemplate;
  }

  // The pointer state and the preference store are set through static calls and so are not tied to
  // this fixture. The store is detached here, while prefs still exists, so no pointer to a freed
  // store is left behind.
  void TearDown() override {
    SyntheticInput::Clear();
    PlayerPrefs::SetStore(nullptr);
  }

  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->SetActive(false);
    return child;
  }

  /// A static box; tagged "Boundary" it is the trigger the balls return at.
  static GameObject* Box(const char* name, const char* tag, Vector2 centre, Vector2 size, bool trigger) {
    GameObject* box = GameObject::Create(name);
    box->tag = tag;
    box->transform()->localPosition = Vector3(centre.x, centre.y, 0);
    auto* collider = box->AddComponent<BoxCollider2D>();
    collider->size = size;
    // With no friction and full bounciness, a ball leaves a static box at the speed it came in
    // with. Any other change of velocity after a hit therefore comes from the ball's own rules.
    collider->sharedMaterial = kBouncy;
    collider->SetIsTrigger(trigger);
    return box;
  }

  /// The pixel under a world point.
  Vector2 Pixel(Vector2 worldPoint) const { return camera->WorldToScreenPoint(Vector3(worldPoint.x, worldPoint.y, 0)).xy(); }

  // Balls waiting in the pool are inactive and not found here, so this gives just the balls in
  // flight. The order of the result is not a firing order; tests that need one use ballPool or a
  // mark in the damage.
  std::vector<Ball*> ActiveBalls() const { return FindObjectsOfType<Ball>(); }
  static Rigidbody2D* BodyOf(const Ball* ball) { return ball->GetComponent<Rigidbody2D>(); }

  // Declared before world, so it is destroyed after it: members are destroyed in reverse order.
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  World world;
  CanvasSystem* canvases = nullptr;
  Camera* camera = nullptr;
  Statistics* stats = nullptr;
  GameManager* gm = nullptr;
  GameObject* ballTemplate = nullptr;
  Player* player = nullptr;
};

// ---------------------------------------------------------------- aiming

TEST_F(PlayField, BeforeAnyAimBallsFlyStraightUp) {
  // At 2 shots a second the first ball leaves at 0.5 s and the second at 1.0 s, so 0.52 s gives
  // exactly one ball with a frame to spare. Other tests use the same wait.
  world.RunGameSeconds(0.52);
  std::vector<Ball*> balls = ActiveBalls();
  ASSERT_EQ(balls.size(), 1u);
  Vector2 v = BodyOf(balls[0])->velocity();
  EXPECT_NEAR(v.x, 0, 1e-4f);
  EXPECT_NEAR(v.y, 6.5f, 1e-3f);
  EXPECT_FLOAT_EQ(player->transform()->rotation(), 0);
}

TEST_F(PlayField, AShortHoldDoesNotAimALongerOneTurnsEveryFrame) {
  // One shot in 100 seconds, so no ball leaves during the test.
  stats->fireRate = 0.01f;  // no shots in the way
  world.Frame();
  // The cannon stands at (0, -2), so this point is level with it. It maps to pixel (78, 288),
  // above the bottom fifth of the screen where aiming is off.
  SyntheticInput::Press(Pixel({-2, -2}));  // 90 degrees to the left
  world.RunFrames(6);                     // the landing frame plus 5 frames: 0.083 s held
  EXPECT_FALSE(player->trajectories->activeSelf());
  EXPECT_FLOAT_EQ(player->transform()->rotation(), 0);
  EXPECT_FLOAT_EQ(player->difference.y, 1);

  // The two checks bracket the hold time needed to aim: 0.083 s is too short and 0.133 s is
  // enough.
  world.RunFrames(3);  // 0.133 s held
  EXPECT_TRUE(player->trajectories->activeSelf());
  // The pointer is at 90 degrees, but the cannon's turn stops at 75. The stored direction keeps
  // the full angle, hence x = -1 on the next line.
  EXPECT_NEAR(player->transform()->rotation(), 75, 1e-3f);
  EXPECT_NEAR(player->difference.x, -1, 1e-4f);

  // From (0, -2) to (2, 0) is two right and two up. Rotation counts counterclockwise, so a turn to
  // the right is negative. One frame is enough because the hold has already passed its threshold.
  SyntheticInput::Move(Pixel({2, 0}));  // 45 degrees to the right
  world.Frame();
  EXPECT_NEAR(player->transform()->rotation(), -45, 1e-3f);

  SyntheticInput::Release();
  world.Frame();
  EXPECT_FALSE(player->trajectories->activeSelf());
  // Letting go also clears the gathered hold time, so the next press has to be held anew before it
  // aims.
  EXPECT_FLOAT_EQ(player->trajectoryTimer, 0);
  EXPECT_NEAR(player->transform()->rotation(), -45, 1e-3f);  // the cannon stays where it was aimed
}

struct AimCase {
  const char* name;
  float degreesFromVertical;  // positive to the left
  // Rotation expected of the cannon, in degrees, after the limit of 75 to either side: 80 gives 75
  // and -80 gives -75.
  float cannon;
};

class AimDirections : public PlayField, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimDirections, TheCannonStopsAt75DegreesWhileBallsFlyTheFullAngle) {
  stats->fireRate = 0.01f;
  world.Frame();
  float a = GetParam().degreesFromVertical / kDegrees;
  // Unit vector for an angle measured from straight up, with left positive: 30 degrees gives
  // (-0.5, 0.87).
  Vector2 direction(-std::sin(a), std::cos(a));
  Vector2 cannon = player->transform()->position().xy();
  // Two units away keeps even the 80 degree cases clear of the bottom fifth: y is about -1.65,
  // near pixel row 321, while the limit is row 192.
  SyntheticInput::Press(Pixel(cannon + direction * 2));
  world.RunFrames(10);
  EXPECT_NEAR(player->transform()->rotation(), GetParam().cannon, 0.05f);
  EXPECT_NEAR(player->difference.x, direction.x, 1e-3f);
  EXPECT_NEAR(player->difference.y, direction.y, 1e-3f);

  // The interval drops to a millisecond, and the time gathered while aiming already exceeds it, so
  // the very next frame fires. A frame fires one ball at most, hence the single ball below.
  stats->fireRate = 1000;
  world.Frame();
  std::vector<Ball*> balls = ActiveBalls();
  ASSERT_EQ(balls.size(), 1u);
  Vector2 v = BodyOf(balls[0])->velocity();
  EXPECT_NEAR(v.x, direction.x * 6.5f, 1e-2f);
  EXPECT_NEAR(v.y, direction.y * 6.5f, 1e-2f);
  // The ball's own rotation follows the limited cannon, while its velocity above follows the full
  // direction. For Left80 the ball is turned 75 degrees but flies at 80.
  EXPECT_NEAR(balls[0]->transform()->rotation(), GetParam().cannon, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Angles, AimDirections,
                         ::testing::Values(AimCase{"Up", 0, 0}, AimCase{"Left30", 30, 30}, AimCase{"Right60", -60, -60},
                                           AimCase{"Left80", 80, 75}, AimCase{"Right80", -80, -75},
                                           AimCase{"Left75", 75, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayField, NoAimInTheBottomFifthOfTheScreen) {
  stats->fireRate = 0.01f;
  world.Frame();
  // Aims 45 degrees to the left first, so the later checks can tell a cannon that stays put from
  // one that was reset to 0.
  SyntheticInput::Press(Pixel({-2, 0}));
  world.RunFrames(10);
  ASSERT_TRUE(player->trajectories->activeSelf());
  float aimed = player->transform()->rotation();

  // Pixel row 192 is the top of the bottom fifth (960 / 10 * 2) and is still in it.
  SyntheticInput::Move(Vector2(500, 192));
  // The new point is about (2.4, -3) in world units, right of the cannon. Had row 192 counted as
  // aimable, the cannon would have swung to the right; it must keep its left turn and hide the
  // dots within this one frame.
  world.Frame();
  EXPECT_FALSE(player->trajectories->activeSelf());
  EXPECT_FLOAT_EQ(player->trajectoryTimer, 0);
  EXPECT_FLOAT_EQ(player->transform()->rotation(), aimed);
}

TEST_F(PlayField, NoAimWhileThePointerIsOverAButtonOrABlockIsPressed) {
  stats->fireRate = 0.01f;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = GameObject::Create("Button");
  button->transform()->SetParent(canvas->transform(), false);
  auto* image = button->AddComponent<Image>();
  RectTransform* rect = image->rectTransform();
  rect->sizeDelta = Vector2(200, 200);
  // The button is 200 pixels square, so it covers columns 170 to 370 and rows 680 to 880, with the
  // press below at its middle.
  rect->SetAnchoredPosition(Vector2(0, 300));  // centred at pixel (270, 780)
  world.Frame();

  SyntheticInput::Press(Vector2(270, 780));
  world.RunFrames(10);
  EXPECT_FALSE(player->trajectories->activeSelf());
  EXPECT_FLOAT_EQ(player->transform()->rotation(), 0);
  SyntheticInput::Release();
  world.Frame();

  // Set by hand, since this scene has no block to press. The pointer itself is over open field, so
  // the flag alone is what holds the aim back.
  player->isBlockTapped = true;
  SyntheticInput::Press(Pixel({-2, 0}));
  world.RunFrames(10);
  EXPECT_FALSE(player->trajectories->activeSelf());
  EXPECT_FLOAT_EQ(player->transform()->rotation(), 0);
  EXPECT_FLOAT_EQ(player->difference.y, 1);
  player->isBlockTapped = false;  // the pointer left the block
  // One frame is enough here although a fresh press needs more than 0.083 s: the time held while
  // the flag was set counts toward the hold.
  world.Frame();
  EXPECT_TRUE(player->trajectories->activeSelf());
  EXPECT_NEAR(player->transform()->rotation(), 45, 1e-3f);
}

// ---------------------------------------------------------------- fire timing

// Frames of 1/64 s add up exactly, so "the first frame at which 0.5 s have
// gathered" is frame 32 with no rounding in the way.
class FireTiming : public PlayField {
 protected:
  // 1/64 is exact in binary, so 32 additions give exactly 0.5, which 1/60 does not promise.
  FireTiming() : PlayField(1.0 / 64.0) {}
};

struct RateCase {
  float fireRate;
  // The frames, counted from 1, in which a ball must leave during the first 100.
  std::vector<int> shotFrames;
};

// Found by the test framework when it prints a parameter, so a failing case is reported by its
// rate and not as raw bytes.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.fireRate << " per second"; }

class FireRates : public FireTiming, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRates, ABallLeavesAtTheFirstFrameAFullIntervalHasGathered) {
  stats->fireRate = GetParam().fireRate;
  std::vector<int> shotFrames;
  int fired = 0;
  for (int frame = 1; frame <= 100; ++frame) {
    world.Frame();
    // Nothing in this scene sends balls back, so the count only grows and each change is a shot.
    // It stops at the cap of ten, which is why the two fast rates list ten frames out of 100.
    if (player->ballsInGame != fired) {
      EXPECT_EQ(player->ballsInGame, fired + 1) << "one ball per frame at most";
      fired = player->ballsInGame;
      shotFrames.push_back(frame);
    }
  }
  // At 3 per second an interval is 21.33 frames, so the first shot comes at frame 22. Since the
  // timer restarts from zero, the next is at 44; carrying the excess over would give 43.
  EXPECT_EQ(shotFrames, GetParam().shotFrames);
}

// At 3 per second a shot comes 22 frames (0.34 s) after the last: the excess
// over 1/3 s is dropped, not carried into the next interval.
INSTANTIATE_TEST_SUITE_P(Rates, FireRates,
                         ::testing::Values(RateCase{2, {32, 64, 96}}, RateCase{3, {22, 44, 66, 88}},
                                           RateCase{64, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           RateCase{1000, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));

TEST_F(FireTiming, ThePauseHoldsTheTimerAndTheFire) {
  // 20 of the 32 frames an interval takes. The pause must keep this 0.3125 s, neither adding to it
  // nor clearing it, so after it 11 more frames are still one short and the 12th fires.
  world.RunFrames(20);
  gm->isPaused = true;
  world.RunFrames(100);
  EXPECT_EQ(player->ballsInGame, 0);
  EXPECT_FLOAT_EQ(player->shooterTimer, 20 / 64.0f);
  gm->isPaused = false;
  world.RunFrames(11);
  EXPECT_EQ(player->ballsInGame, 0);
  world.Frame();
  EXPECT_EQ(player->ballsInGame, 1);
}

TEST_F(FireTiming, EachBallCarriesTheDamageOfItsShot) {
  world.RunFrames(32);
  stats->ballDamage = Amount(50);
  world.RunFrames(32);
  std::vector<Amount> damages;
  // With no ball returned yet, the pool holds the balls in the order they were fired, so index 0
  // is the shot at frame 32 and index 1 the one at frame 64.
  for (const Ref<GameObject>& ball : player->ballPool) damages.push_back(ball->GetComponent<Ball>()->damage);
  ASSERT_EQ(damages.size(), 2u);
  EXPECT_EQ(damages[0], Amount(3));  // an upgrade does not reach balls in flight
  EXPECT_EQ(damages[1], Amount(50));
  Vector3 scale = player->ballPool[0]->transform()->localScale;
  EXPECT_FLOAT_EQ(scale.x, 1 / 6.5f);
  EXPECT_FLOAT_EQ(scale.y, 1 / 6.5f);
}

// ---------------------------------------------------------------- the pool and the cap

TEST_F(PlayField, TheCapHoldsFireUntilABallIsBackAndThePoolIsReused) {
  stats->fireRate = 1000;  // a shot every frame while balls are free
  // A return line 1.5 above the muzzle: each ball is back after about a quarter second.
  Box("Boundary", "Boundary", {0, -0.2f}, {10, 0.2f}, true);
  std::set<int32_t> shots;
  int32_t frame = 0;
  int maxOut = 0;
  // A ball needs about 0.23 s, some 14 frames, to reach the line, and one leaves each frame. So
  // all ten are out before the first is back, and the cap is really reached within these three
  // seconds.
  for (; frame < 180; ++frame) {
    stats->ballDamage = Amount(frame);  // marks each ball with the frame it was fired in
    world.Frame();
    maxOut = std::max(maxOut, player->ballsInGame);
    EXPECT_LE(player->ballsInGame, 10);
    // The counter and the scene must agree after each frame. A return that hid a ball without
    // lowering the count, or the reverse, shows up here at once.
    EXPECT_EQ(player->ballsInGame, static_cast<int>(ActiveBalls().size()));
    for (Ball* ball : ActiveBalls()) shots.insert(static_cast<int32_t>(ball->damage));
  }
  EXPECT_EQ(maxOut, 10);
  EXPECT_EQ(player->ballPool.size(), 10u);
  // Only ten ball objects exist, so more than 30 different marks mean more than three flights per
  // object on average.
  EXPECT_GT(shots.size(), 30u) << "returned balls are fired again";
}

// Notes the frames in which a ball reaches the boundary it sits on.
class ReturnRecorder : public Behaviour<ReturnRecorder> {
 public:
  std::vector<int> frames;
  // The recorder shares its object with the trigger, so it is told of the same contact that sends
  // the ball back and can name the frame of the return.
  void OnTriggerEnter2D(Collider2D* other) override {
    if (other->CompareTag("Ball")) frames.push_back(Time::frameCount());
  }
};

TEST_F(PlayField, TheEleventhShotWaitsForAReturnThenLeavesAtOnce) {
  stats->fireRate = 1000;
  // Each ball carries the number of the frame it was fired in.
  auto frame = [&] {
    // The mark is written before the frame begins, so the number of the coming frame is the
    // current count plus one.
    stats->ballDamage = Amount(Time::frameCount() + 1);
    world.Frame();
  };
  // Marks grow with every frame, so the highest one among the flying balls is the frame of the
  // latest shot.
  auto newest = [&] {
    int32_t latest = 0;
    for (Ball* ball : ActiveBalls()) latest = std::max(latest, static_cast<int32_t>(ball->damage));
    return latest;
  };
  // There is no boundary yet, so the ten balls of frames 1 to 10 stay out and the other 30 frames
  // cannot fire.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(player->ballsInGame, 10);
  EXPECT_EQ(player->ballPool.size(), 10u);
  EXPECT_EQ(newest(), 10) << "no eleventh ball while ten are out";

  // The first ball fired is the farthest up. A narrow trigger just ahead of it, with its lower
  // edge 0.4 units away, is reached within a few frames, and by this ball first.
  Vector3 lead = player->ballPool[0]->transform()->position();
  auto* recorder = Box("Boundary", "Boundary", {lead.x, lead.y + 0.5f}, {0.5f, 0.2f}, true)
                       ->AddComponent<ReturnRecorder>();
  // The limit of 60 frames turns a missing return into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 60 && recorder->frames.empty(); ++i) frame();
  ASSERT_FALSE(recorder->frames.empty());
  frame();
  int returned = recorder->frames.front();
  int refired = newest();
  // The refire may fall in the frame of the return or in the one after it, depending on whether
  // the cannon's turn in that frame is still to come when the contact is reported. Both count as
  // leaving at once.
  EXPECT_GE(refired, returned);
  EXPECT_LE(refired, returned + 1);
  EXPECT_EQ(player->ballPool.size(), 10u) << "the returned ball is the one fired again";
  EXPECT_LE(player->ballsInGame, 10);
}

// ---------------------------------------------------------------- rescue rules

struct SlowCase {
  // The rule looks at each component, not at the speed: (-4.4, -4.4) is rescued at a speed of 6.2,
  // while (4.5, 0) is left alone at 4.5. One component of 4.5 or more, in either direction, is
  // enough to keep the ball as it is.
  Vector2 velocity;
  bool rescued;
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << "(" << c.velocity.x << ", " << c.velocity.y << ")"; }

class SlowBallRescue : public PlayField, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowBallRescue, ASlowBallIsSentStraightDown) {
  world.RunGameSeconds(0.52);
  // Keeps a second ball from being fired while the first is examined.
  stats->fireRate = 0.01f;
  std::vector<Ball*> balls = ActiveBalls();
  ASSERT_EQ(balls.size(), 1u);
  Rigidbody2D* body = BodyOf(balls[0]);
  body->SetVelocity(GetParam().velocity);
  world.Frame();
  Vector2 v = body->velocity();
  // A rescued ball gets the full ball speed of 6.5 straight down and loses its sideways part
  // entirely.
  Vector2 expected = GetParam().rescued ? Vector2(0, -6.5f) : GetParam().velocity;
  EXPECT_NEAR(v.x, expected.x, 1e-3f);
  EXPECT_NEAR(v.y, expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowBallRescue,
                         ::testing::Values(SlowCase{{3, 4}, true}, SlowCase{{-4.4f, -4.4f}, true},
                                           SlowCase{{4.5f, 0}, false}, SlowCase{{0, -4.6f}, false},
                                           SlowCase{{-5, 1}, false}));

struct BounceCase {
  // A bounce off the wall only flips x. When the vertical part is small the ball also loses 2 from
  // y: 0.5 becomes -1.5 and -0.5 becomes -2.5. At 3 and -1.2 the bounce is steep enough and y
  // stays.
  Vector2 into;   // velocity toward the wall on the left
  Vector2 after;  // velocity once the contact rules ran
};

void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << "(" << c.into.x << ", " << c.into.y << ") -> (" << c.after.x << ", " << c.after.y << ")";
}

class FlatBounce : public PlayField, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(FlatBounce, ANearlySidewaysBounceIsTurnedDownward) {
  stats->fireRate = 0.01f;
  Box("Wall", "Wall", {-2.9f, 0}, {0.2f, 20}, false);
  // This ball is placed by hand and not fired, so the scale and velocity a shot would give it are
  // set here too. It starts half a unit from the wall's face, about 0.1 s at 5 units per second.
  GameObject* ball = Instantiate(ballTemplate, Vector3(-2.3f, 1, 0));
  ball->transform()->localScale = Vector3(1 / 6.5f, 1 / 6.5f, 1 / 6.5f);
  Rigidbody2D* body = ball->GetComponent<Rigidbody2D>();
  body->SetVelocity(GetParam().into);
  Vector2 seen;
  // Stops at the first frame in which x has turned, so the velocity is read right after the
  // contact. The x speed of 5 also keeps the slow-ball rule out of the result.
  for (int i = 0; i < 60 && body->velocity().x < 0; ++i) world.Frame();
  seen = body->velocity();
  EXPECT_NEAR(seen.x, GetParam().after.x, 0.05f);
  EXPECT_NEAR(seen.y, GetParam().after.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Angles, FlatBounce,
                         ::testing::Values(BounceCase{{-5, 0.5f}, {5, -1.5f}}, BounceCase{{-5, -0.5f}, {5, -2.5f}},
                                           BounceCase{{-5, 3}, {5, 3}}, BounceCase{{-5, -1.2f}, {5, -1.2f}}));

// ---------------------------------------------------------------- hit sound

struct HitCase {
  const char* tag;
  bool hasSound;
  bool plays;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.tag << (c.hasSound ? " sound on" : " sound off"); }

class HitSound : public PlayField, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitSound, BlockHitsSoundOnlyWhileSoundIsOn) {
  world.AddSystem<AudioSystem>();
  // The clip goes on the template before the first shot, because the cannon's balls are cloned
  // from it. It is long enough to be still playing when the test looks.
  ballTemplate->GetComponent<Ball>()->music->clip = AudioClip::Make("hit", std::vector<float>(44100, 0.1f));
  SoundManager* sound = GameObject::Create("Sound")->AddComponent<SoundManager>();
  sound->hasSound = GetParam().hasSound;
  // The target's lower face is at y = -1.3, only 0.4 above the muzzle, so the ball hits it about
  // 0.06 s after the shot, well inside the 0.2 s waited below.
  Box("Target", GetParam().tag, {0, -1.2f}, {0.5f, 0.2f}, false);
  world.RunGameSeconds(0.52);  // the first shot
  stats->fireRate = 0.01f;
  ASSERT_EQ(ActiveBalls().size(), 1u);
  Ball* ball = ActiveBalls()[0];
  world.RunGameSeconds(0.2);
  EXPECT_LT(BodyOf(ball)->velocity().y, 0) << "it bounced";
  EXPECT_EQ(ball->music->isPlaying(), GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Targets, HitSound,
                         ::testing::Values(HitCase{"Block", true, true}, HitCase{"Block", false, false},
                                           HitCase{"Wall", true, false}),
                         [](const auto& info) {
                           // The tag alone would give two cases the name Block. Test names must
                           // differ and hold only letters and digits, so the sound state is joined
                           // on without a separator.
                           return std::string(info.param.tag) + (info.param.hasSound ? "SoundOn" : "SoundOff");
                         });

// ---------------------------------------------------------------- recall

TEST_F(PlayField, RecallSendsBallsToTheMuzzleAtMostOncePerSecond) {
  Box("Roof", "Wall", {0, 4.9f}, {10, 0.2f}, false);
  player->BallsReturn();  // the first second after start-up: nothing happens
  world.RunGameSeconds(0.52);
  ASSERT_EQ(ActiveBalls().size(), 1u);
  player->BallsReturn();  // 0.52 s since start-up
  Ball* ball = ActiveBalls()[0];
  // Recall turns the collider into a trigger, so a solid collider shows that neither of the two
  // early calls took effect.
  EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->isTrigger());
  world.RunGameSeconds(0.55);  // about 1.06 s; the ball is on its way up

  player->BallsReturn();
  auto* collider = ball->GetComponent<CircleCollider2D>();
  Rigidbody2D* body = BodyOf(ball);
  EXPECT_TRUE(collider->isTrigger());
  EXPECT_FLOAT_EQ(body->gravityScale(), 1);
  EXPECT_TRUE(ball->trail->activeSelf());
  // Recall sets the velocity once, toward the muzzle at 7 units per second. It is compared before
  // another frame runs, as gravity would bend the path from then on.
  Vector2 toMuzzle = (player->fireTransform->position() - ball->transform()->position()).xy();
  Vector2 v = body->velocity();
  EXPECT_NEAR(v.magnitude(), 7, 1e-3f);
  EXPECT_NEAR(Vector2::Angle(v, toMuzzle), 0, 0.1f);

  // Sends the ball up and away from the muzzle, so a second recall would show as a sharp turn
  // back. Without this the ball would be heading home anyway and the ignored call could not be
  // told from one that ran.
  body->SetVelocity(Vector2(5, 5));
  world.RunGameSeconds(0.5);
  player->BallsReturn();  // half a second after the recall: ignored
  Vector2 nowToMuzzle = (player->fireTransform->position() - ball->transform()->position()).xy();
  EXPECT_GT(Vector2::Angle(body->velocity(), nowToMuzzle), 45);
  EXPECT_LT(player->ballReturnTimer, 1);
}

TEST_F(PlayField, RecalledBallsPassBlocksAndGoBackToThePoolAtTheBoundary) {
  // Shots leave at 0.25, 0.5, 0.75 and 1.0 s, which gives the four balls at 1.2 s. The boundary
  // lies below the muzzle, so balls on their way up do not touch it.
  stats->fireRate = 4;
  Box("Boundary", "Boundary", {0, -2.6f}, {10, 0.2f}, true);
  world.RunGameSeconds(1.2);  // four balls on their way up, the lowest at about y = -0.4
  int out = player->ballsInGame;
  ASSERT_EQ(out, 4);
  // Stops further shots, so the count can fall to zero and the pool cannot grow while the balls
  // come home.
  stats->fireRate = 0.01f;
  player->BallsReturn();
  for (Ball* ball : ActiveBalls()) EXPECT_TRUE(ball->trail->activeSelf());
  // Added only now, because it would have stopped the balls on their way up. It is solid and lies
  // between the lowest ball and the boundary, so only balls whose colliders are triggers get past
  // it.
  Box("Block", "Block", {0, -1}, {6, 0.2f}, false);  // across their way back
  world.RunGameSeconds(3);
  EXPECT_EQ(player->ballsInGame, 0);
  EXPECT_TRUE(ActiveBalls().empty());
  EXPECT_EQ(player->ballPool.size(), static_cast<size_t>(out)) << "balls are hidden, never destroyed";
  for (const Ref<GameObject>& pooled : player->ballPool) {
    // The reference turns false once its object is destroyed, so this tells a hidden ball from a
    // freed one before it is used.
    ASSERT_TRUE(pooled);
    Ball* ball = pooled->GetComponent<Ball>();
    // A returned ball must be back in its firing state: trail off, collider solid, gravity 0.
    // Otherwise the next shot from the pool would fall and pass through blocks.
    EXPECT_FALSE(ball->trail->activeSelf());
    EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(BodyOf(ball)->gravityScale(), 0);
  }
}

// ---------------------------------------------------------------- booster trail

struct BoostCase {
  // Seconds of boost left when the ball is fired. The limit is strict: exactly 5 shows no trail.
  float boostTime;
  bool trail;
};

void PrintTo(const BoostCase& c, std::ostream* os) { *os << "boostTime " << c.boostTime; }

class BoosterTrail : public PlayField, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(BoosterTrail, BallsFiredWithMoreThanFiveSecondsOfBoostShowItsTrailUntilTheyReturn) {
  // Set before the first shot, as the trail is chosen when the ball leaves. The manager is
  // inactive, so the value does not count down before then.
  gm->boostTime = GetParam().boostTime;
  Box("Boundary", "Boundary", {0, 1}, {10, 0.2f}, true);
  world.RunGameSeconds(0.52);
  ASSERT_EQ(player->ballPool.size(), 1u);
  Ball* ball = player->ballPool[0]->GetComponent<Ball>();
  EXPECT_EQ(ball->trailBooster->activeSelf(), GetParam().trail);
  gm->boostTime = 0;
  // The ball needs about 0.4 s to reach the line, so it is back by about 0.9 s. The check falls at
  // 0.97 s, before the next shot at 1.0 s could take the same ball from the pool again.
  world.RunGameSeconds(0.45);
  ASSERT_FALSE(ball->gameObject()->activeSelf());
  EXPECT_FALSE(ball->trailBooster->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Boost, BoosterTrail,
                         ::testing::Values(BoostCase{6, true}, BoostCase{5, false}, BoostCase{0, false},
                                           BoostCase{120, true}));

}  // namespace
