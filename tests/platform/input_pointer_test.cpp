// The pointer state as game code reads it through Input: touch phases,
// the mouse simulated from touches, one press or release per frame, timed
// scripted events, and mouse events delivered to colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"

namespace {

// Checks pointer input by queueing events through SyntheticInput, running World frames and reading
// the result back through Input. An event shows only after a frame has run, so each step is queue,
// Frame, expect. ColliderEvents builds on this fixture and adds a picker, so that the same presses
// also reach components as mouse calls recorded in a list.
class PointerInput : public ::testing::Test {
 protected:
  World world;
  InputSystem& input = world.AddSystem<InputSystem>();
};

TEST_F(PointerInput, ATouchGoesThroughItsPhasesAndDrivesMouseButtonZero) {
  SyntheticInput::Press({100, 200});
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0}));

  // With no new event the finger stays down but its phase becomes Stationary, and the button's
  // down edge is gone after its one frame.
  world.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  SyntheticInput::Move({110, 230});
  world.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 30}));
  EXPECT_EQ(Input::mousePosition(), (Vector3{110, 230, 0}));

  // The released touch is still listed for one frame, as Ended, together with the button's up
  // edge. Only the frame after that drops it from the count.
  SyntheticInput::Release();
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  world.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{110, 230, 0})) << "the position outlives the touch";
}

// Both taps are queued before any frame runs, making four events. One press or release is taken
// per frame, so they spread over frames one to four, and the fifth shows that nothing is left.
TEST_F(PointerInput, AQuickTapIsSeenDownOnOneFrameAndUpOnTheNext) {
  SyntheticInput::Tap({50, 60});
  SyntheticInput::Tap({70, 80});
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    world.Frame();
    std::string frame = Input::GetMouseButtonDown(0) ? "down" : (Input::GetMouseButtonUp(0) ? "up" : "-");
    if (Input::touchCount() > 0) frame += "@" + std::to_string(static_cast<int>(Input::GetTouch(0).position.x));
    seen.push_back(frame);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down@50", "up@50", "down@70", "up@70", "-"}));
}

// The ids 7 and 9 given by the script are not what Input reports: fingers are renumbered from 0 in
// the order they went down.
TEST_F(PointerInput, SecondFingersCountButTheMouseFollowsTheFirst) {
  SyntheticInput::Press({10, 10}, 7);
  world.Frame();
  SyntheticInput::Press({300, 300}, 9);
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "button 0 went down with the first finger only";
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));

  SyntheticInput::Release(7);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "still held by the second finger";
  // The first finger was still listed as Ended in the previous frame. Now it is gone and the
  // second moves to index 0 while keeping fingerId 1, so an index must not be taken for an id.
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // A new finger takes the lowest free id.
  SyntheticInput::Press({20, 20}, 11);
  world.Frame();
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(PointerInput, TheMouseHasNoTouchesAndTimedEventsWaitForTheirMoment) {
  SyntheticInput::MousePress({5, 6});
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
  SyntheticInput::MouseRelease();
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The later event is queued first: the press is due at 0.5 s and the move at 0.25 s, so due time
  // decides and not the order of the calls. Until the move is due, the mouse must stay where it
  // was pressed before, at (5, 6).
  double start = world.time().unscaledTime;
  SyntheticInput::At(start + 0.5, {PointerSource::Touch, PointerAction::Press, 0, {1, 2}});
  SyntheticInput::At(start + 0.25, {PointerSource::Mouse, PointerAction::Move, 0, {9, 9}});
  int frames = 0;
  // The cap of 100 frames turns a press that never arrives into a failed count below instead of an
  // endless loop.
  while (!Input::GetMouseButtonDown(0) && frames < 100) {
    world.Frame();
    ++frames;
    // The small margin keeps rounding in the summed frame times from checking the very frame in
    // which the move falls due.
    if (world.time().unscaledTime < start + 0.25 - 1e-6) {
      EXPECT_EQ(Input::mousePosition(), (Vector3{5, 6, 0}));
    }
  }
  EXPECT_EQ(frames, 30);  // 0.5 s at 1/60 s per frame
  EXPECT_EQ(Input::mousePosition(), (Vector3{1, 2, 0}));
}

TEST(PointerInputWithoutSystem, ReadsAsNothingHeldAndScriptsLogAnError) {
  World world;
  LogCapture log;
  SyntheticInput::Press({1, 1});
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.Contains("SyntheticInput: no InputSystem in the current world"));
}

class MouseRecorder : public Behaviour<MouseRecorder> {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnMouseDown() override { calls->push_back(gameObject()->name + ".down"); }
  void OnMouseExit() override { calls->push_back(gameObject()->name + ".exit"); }
};

/// Two "colliders": the left half of the screen is block A, the right block B.
class ColliderEvents : public PointerInput {
 protected:
  // The picker stands in for camera and physics and works on screen points: above y = 500 there is
  // nothing, below it x = 270 divides A from B.
  void SetUp() override {
    a = Make("A");
    b = Make("B");
    input.SetColliderPicker([this](Vector2 p) -> GameObject* {
      if (p.y > 500) return nullptr;
      return p.x < 270 ? a : b;
    });
  }
  GameObject* Make(const char* name) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<MouseRecorder>()->calls = &calls;
    return o;
  }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ColliderEvents, DownWhenAPressBeginsOnItAndExitOnRelease) {
  SyntheticInput::Press({100, 100});
  world.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.down"}));
  EXPECT_EQ(input.mouseTarget(), a);
  world.RunFrames(3);
  EXPECT_EQ(calls.size(), 1u) << "holding sends nothing more";
  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.down", "A.exit"}));
  EXPECT_EQ(input.mouseTarget(), nullptr);
}

// The move to x = 400 leaves A, which gets its exit at once. B gets no down because no press began
// on it, and the later release adds no second exit for A.
TEST_F(ColliderEvents, LeavingTheColliderExitsAndSlidingOntoAnotherStartsNothing) {
  SyntheticInput::Press({100, 100});
  world.Frame();
  SyntheticInput::Move({400, 100});
  world.Frame();
  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.down", "A.exit"}));

  // Pressing where there is no collider reaches nobody.
  SyntheticInput::Tap({100, 800});
  world.RunFrames(2);
  EXPECT_EQ(calls.size(), 2u);
}

// A is still under the press, but its disabled recorder gets no call. B then dies between its down
// and the release, so the list ends with the down alone.
TEST_F(ColliderEvents, DisabledComponentsAndDestroyedTargetsAreSkipped) {
  a->GetComponent<MouseRecorder>()->SetEnabled(false);
  SyntheticInput::Press({100, 100});
  world.Frame();
  EXPECT_TRUE(calls.empty());
  SyntheticInput::Release();
  world.Frame();

  SyntheticInput::Press({400, 100});
  world.Frame();
  // The frame after Destroy runs with the button still held, so the target disappears in the
  // middle of a press.
  Destroy(b);
  world.Frame();
  SyntheticInput::Release();
  world.Frame();  // the exit has no one left to go to
  EXPECT_EQ(calls, (std::vector<std::string>{"B.down"}));
}

}  // namespace
