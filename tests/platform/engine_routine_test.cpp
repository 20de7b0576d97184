// Routines: waits in game and real time, nesting, stopping, and never
// resuming a dead or sleeping host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

// The component that runs most of the routines here. Its routines write through Say, so a test can
// compare both the order of the steps and the frame each one ran in.
class Host : public Behaviour<Host> {
 public:
  // Must be set before a routine reaches Say, which uses it unchecked; the fixture does so in
  // SetUp.
  std::vector<std::string>* log = nullptr;
  void Say(const std::string& text) { log->push_back(text + "@" + std::to_string(Time::frameCount())); }

  Routine GameWait(float seconds) {
    co_await WaitForSeconds(seconds);
    Say("game");
  }
  Routine RealWait(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Say("real");
  }
  Routine Inner() {
    Say("inner-start");
    co_await NextFrame();
    Say("inner-end");
  }
  Routine Outer() {
    Say("outer-start");
    // Inner's first part runs at once within this await, and Outer goes on in the same frame in
    // which Inner ends.
    co_await Inner();
    Say("outer-after-inner");
    co_await NextFrame();
    Say("outer-end");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      Say("tick");
    }
  }
  Routine Thrower() {
    // Waits first, so that the error comes up while a frame is running and not inside
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("bad routine");
  }
};

struct RoutineTest : ::testing::Test {
  // 1/10 s frames keep the arithmetic readable.
  World world{std::make_unique<ManualClock>(0.1)};
  std::vector<std::string> said;
  Host* host = nullptr;
  void SetUp() override {
    host = GameObject::Create("host")->AddComponent<Host>();
    host->log = &said;
  }
};

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsRun) {
  host->StartCoroutine(host->GameWait(0.3f));
  host->StartCoroutine(host->RealWait(0.3f));
  // Set before the first frame, so the game wait gains nothing during the next five frames. The
  // real wait still gains 0.1 s a frame and ends at frame 3; the game wait needs three more frames
  // after the scale returns to 1, which makes 8.
  Time::SetTimeScale(0);
  world.RunFrames(5);
  EXPECT_EQ(said, (std::vector<std::string>{"real@3"}));
  Time::SetTimeScale(1);
  world.RunFrames(3);
  EXPECT_EQ(said, (std::vector<std::string>{"real@3", "game@8"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  host->StartCoroutine(host->Outer());
  world.RunFrames(3);
  // The @0 entries show that StartCoroutine runs a routine up to its first wait before it returns,
  // with no frame needed.
  std::vector<std::string> expected = {"outer-start@0", "inner-start@0", "inner-end@1", "outer-after-inner@1",
                                       "outer-end@2"};
  EXPECT_EQ(said, expected);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
  Coroutine first = host->StartCoroutine(host->Forever());
  // 0.25 s falls between two frames: 0.2 s has passed at frame 2 and 0.3 s at frame 3, so rounding
  // in the sums cannot move the result.
  host->StartCoroutine(host->GameWait(0.25f));
  world.Frame();
  host->StopCoroutine(first);
  world.RunFrames(3);
  EXPECT_EQ(said, (std::vector<std::string>{"tick@1", "game@3"}));
  // Counts both ways out: one routine was stopped and the other ran to its end, and neither may
  // stay listed.
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, NeverResumesAfterTheHostIsDestroyedOrDeactivated) {
  host->StartCoroutine(host->Forever());
  world.Frame();
  host->gameObject()->SetActive(false);
  world.RunFrames(2);
  host->gameObject()->SetActive(true);  // routines do not come back
  world.RunFrames(2);
  EXPECT_EQ(said, (std::vector<std::string>{"tick@1"}));

  // The reactivated host accepts a new routine. Forever waits before its first tick, so destroying
  // the host now must leave the log as it was.
  host->StartCoroutine(host->Forever());
  Destroy(host->gameObject());  // between frames: at once
  world.RunFrames(2);
  EXPECT_EQ(said, (std::vector<std::string>{"tick@1"}));
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveHostCannotStartRoutines) {
  LogCapture log;
  host->gameObject()->SetActive(false);
  // A refused start gives back a handle that tests false, and the reason goes to the log.
  EXPECT_FALSE(host->StartCoroutine(host->Forever()));
  EXPECT_TRUE(log.ContainsPart("inactive"));
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndIsLogged) {
  LogCapture log;
  host->StartCoroutine(host->Thrower());
  world.RunFrames(3);
  EXPECT_TRUE(log.Contains("Routine stopped by an error: bad routine"));
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndWhileAreCheckedEachFrameAfterUpdate) {
  int counter = 0;
  // The closure is named and outlives the frames below because a coroutine lambda reads its
  // captures from the closure object, not from the coroutine's own state.
  auto until = [&]() -> Routine {
    co_await WaitUntil([&] { return counter >= 3; });
    host->Say("until");
  };
  auto whileRoutine = [&]() -> Routine {
    co_await WaitWhile([&] { return counter < 2; });
    host->Say("while");
  };
  host->StartCoroutine(until());
  host->StartCoroutine(whileRoutine());
  for (int i = 0; i < 4; ++i) {
    // Raised before each frame, so counter equals the frame number when the predicates are
    // checked. The while routine therefore ends first, at 2, although it was started second.
    ++counter;
    world.Frame();
  }
  EXPECT_EQ(said, (std::vector<std::string>{"while@2", "until@3"}));
}

}  // namespace

namespace {

// A component whose member routines run on another host.
class Owner : public Behaviour<Owner> {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name = "owner";
  // Uses log and name through its own object after every wait, so resuming it once that object is
  // gone would read freed memory.
  Routine Ticks() {
    for (;;) {
      co_await NextFrame();
      log->push_back(name + "-tick@" + std::to_string(Time::frameCount()));
    }
  }
  Routine WaitThenSay() {
    co_await NextFrame();
    log->push_back(name + "-said");
  }
  // Depends on two objects: other while the inner routine runs, and this one afterwards.
  Routine AwaitOther(Owner* other) {
    co_await other->WaitThenSay();
    log->push_back(name + "-after");
  }
};

TEST_F(RoutineTest, AMemberRoutineOnAnotherHostStopsWhenItsOwnerIsDestroyed) {
  auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
  owner->log = &said;
  // The host only runs the routine; the object it reads belongs to owner. The host stays alive
  // below, so the stop can come only from the owner's destruction.
  host->StartCoroutine(owner->Ticks());
  world.Frame();
  Destroy(owner->gameObject());
  world.RunFrames(2);
  EXPECT_EQ(said, (std::vector<std::string>{"owner-tick@1"}));
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, ARoutineAwaitingAnotherComponentsRoutineStopsWhenEitherOwnerGoes) {
  for (bool innerOwnerGoes : {true, false}) {
    SCOPED_TRACE(innerOwnerGoes ? "inner's owner destroyed" : "outer's owner destroyed");
    said.clear();
    auto* inner = GameObject::Create("inner")->AddComponent<Owner>();
    auto* outer = GameObject::Create("outer")->AddComponent<Owner>();
    inner->log = outer->log = &said;
    inner->name = "inner";
    host->StartCoroutine(outer->AwaitOther(inner));
    // Both routines are now suspended at the inner one's first wait, with nothing logged yet. When
    // only the outer's owner goes, the inner one must not log either, though its own object is
    // still alive.
    Destroy((innerOwnerGoes ? inner : outer)->gameObject());
    world.RunFrames(2);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(world.routines().activeCount(), 0u);
  }
}

TEST_F(RoutineTest, StoppingIsHarmlessWhenFinishedAndFromInsideEndsAtTheNextWait) {
  // A wait of zero seconds still lasts until the next frame, as game@1 shows.
  Coroutine done = host->StartCoroutine(host->GameWait(0));
  world.Frame();
  host->StopCoroutine(done);
  host->StopCoroutine(done);
  // An empty handle, which belongs to no routine, must be accepted as well.
  host->StopCoroutine(Coroutine{});
  // Captured by reference and filled in only when StartCoroutine returns. The routine's first wait
  // comes before it reads self, so the handle is set by then.
  Coroutine self;
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame();
    host->StopCoroutine(self);
    host->Say("goes on to its wait");
    co_await NextFrame();
    host->Say("never");
  };
  self = host->StartCoroutine(selfStopping());
  Coroutine other = host->StartCoroutine(host->Forever());
  // One frame has already run, so these are frames 2 to 4. The routine stops itself in frame 2,
  // still logs its line, and ends at its second wait, while the other routine ticks in all three.
  world.RunFrames(3);
  host->StopCoroutine(other);
  EXPECT_EQ(said,
            (std::vector<std::string>{"game@1", "goes on to its wait@2", "tick@2", "tick@3", "tick@4"}));
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, AnErrorInANestedRoutineEndsTheWholeRoutineOnly) {
  LogCapture log;
  auto outer = [&]() -> Routine {
    // The error leaves Thrower through this await and ends the outer routine too, so the line
    // below is not reached.
    co_await host->Thrower();
    host->Say("outer after the error");
  };
  host->StartCoroutine(outer());
  host->StartCoroutine(host->GameWait(0.25f));
  world.RunFrames(4);
  // Compares the whole log, so a second report of the same error from the outer routine would fail
  // the test.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Routine stopped by an error: bad routine"}));
  EXPECT_EQ(said, (std::vector<std::string>{"game@3"}));
  EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, APredicateThatThrowsOrStopsItsRoutineEndsItAndTheFrameGoesOn) {
  LogCapture log;
  Coroutine stopped;
  auto throwing = [&]() -> Routine {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    host->Say("never");
  };
  auto stopping = [&]() -> Routine {
    co_await WaitWhile([&] {
      // The routine is stopped while its own predicate is still executing, so the closure must
      // stay alive until this call returns.
      host->StopCoroutine(stopped);  // from inside its own check
      host->gameObject()->SetActive(true);
      // True means keep waiting, so only the stop above can end this routine.
      return true;
    });
    host->Say("never");
  };
  host->StartCoroutine(throwing());
  stopped = host->StartCoroutine(stopping());
  // Started after the two failing routines, so its ticks show that the frame went on past both of
  // them. It is also the one routine still active at the end.
  host->StartCoroutine(host->Forever());
  world.RunFrames(2);
  EXPECT_TRUE(log.Contains("Routine stopped by an error: bad predicate"));
  EXPECT_EQ(said, (std::vector<std::string>{"tick@1", "tick@2"}));
  EXPECT_EQ(world.routines().activeCount(), 1u);
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

namespace {

// A member routine waiting on a predicate that reads its own locals and
// its object, and shares a token the way an answer from another thread is
// shared: the test holds the token too and sees every copy released once.
class Waiter : public Behaviour<Waiter> {
 public:
  std::vector<std::string>* log = nullptr;
  bool ready = false;
  Routine WaitForReady(std::shared_ptr<int> token) {
    std::string label = "ready";
    // Holds its own copy of token but refers to label and the object. Label lives in the
    // coroutine's state, so the predicate must not be called once that state is destroyed.
    auto isReady = [&, token] { return ready && *token == 1 && !label.empty(); };
    co_await WaitUntil(isReady);
    log->push_back(label);
  }
  Routine WaitForReadyThenAFrame(std::shared_ptr<int> token) {
    std::string label = "after a frame";
    // The exact opposite of isReady above, because WaitWhile goes on waiting while its predicate
    // is true.
    auto notYet = [&, token] { return !ready || *token != 1 || label.empty(); };
    co_await WaitWhile(notYet);
    co_await NextFrame();
    log->push_back(label);
  }
};

// GCC destroys an owning closure written inline in a co_await twice; such a
// predicate must be named first, and a named one is taken as it is.
using OwningPredicate = decltype([token = std::make_shared<int>()] { return *token == 1; });
#if defined(__GNUC__) && !defined(__clang__)
static_assert(!PredicateSafeToPassInline<OwningPredicate>);
#endif
// A reference type stands for a named predicate, which the await does not have to destroy as a
// temporary.
static_assert(PredicateSafeToPassInline<OwningPredicate&>);
// A closure without captures owns nothing, so it may be written inline with every compiler.
static_assert(PredicateSafeToPassInline<decltype([] { return true; })>);

enum class WaiterEnd { Ready, Stopped, HostDestroyed, HostDeactivated, OwnerDestroyed };

struct WaiterCase {
  const char* name;
  WaiterEnd end;
  // True when a Host on a separate object runs the waiter's routine; otherwise the waiter runs it
  // itself, and host and owner are the same object.
  bool hostedElsewhere;
  bool thenAFrame;
};

TEST_F(RoutineTest, AMemberRoutinesPredicateIsReleasedOnceWithItsRoutineHoweverItEnds) {
  const WaiterCase cases[] = {
      {"ends when ready", WaiterEnd::Ready, false, false},
      {"ends a frame after ready", WaiterEnd::Ready, false, true},
      {"ends when ready on another host", WaiterEnd::Ready, true, true},
      {"stopped while waiting", WaiterEnd::Stopped, false, false},
      {"host destroyed while waiting", WaiterEnd::HostDestroyed, false, false},
      {"host destroyed while waiting on it", WaiterEnd::HostDestroyed, true, false},
      {"host deactivated while waiting", WaiterEnd::HostDeactivated, false, true},
      {"owner destroyed while waiting elsewhere", WaiterEnd::OwnerDestroyed, true, false},
  };
  for (const WaiterCase& c : cases) {
    SCOPED_TRACE(c.name);
    said.clear();
    // The count is 1 while only the test holds the token. Each copy in a routine or its predicate
    // raises it, so a leaked copy shows up at the end as a higher count.
    auto token = std::make_shared<int>(1);
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->log = &said;
    // The cast gives both branches the common type Component*, as Host and Waiter are unrelated
    // classes.
    Component* runner = c.hostedElsewhere ? static_cast<Component*>(GameObject::Create("runner")->AddComponent<Host>())
                                          : waiter;
    Coroutine started =
        runner->StartCoroutine(c.thenAFrame ? waiter->WaitForReadyThenAFrame(token) : waiter->WaitForReady(token));
    world.Frame();
    // Shows that the suspended routine really holds copies; without this, the final count of 1
    // could pass for a routine that never took any.
    EXPECT_GT(token.use_count(), 1);
    switch (c.end) {
      case WaiterEnd::Ready: waiter->ready = true; break;
      case WaiterEnd::Stopped: runner->StopCoroutine(started); break;
      // When hosted elsewhere this destroys only the runner, and the waiter lives on with its
      // routine stopped.
      case WaiterEnd::HostDestroyed: Destroy(runner->gameObject()); break;
      case WaiterEnd::HostDeactivated: runner->gameObject()->SetActive(false); break;
      case WaiterEnd::OwnerDestroyed: Destroy(waiter->gameObject()); break;
    }
    // Enough for the longest case, where one frame sees ready and the next ends the extra wait.
    world.RunFrames(3);
    EXPECT_EQ(world.routines().activeCount(), 0u);
    // Back to the test's own copy: the parameter and the predicate's copy have both been released.
    EXPECT_EQ(token.use_count(), 1);
    if (c.end == WaiterEnd::Ready)
      EXPECT_EQ(said, (std::vector<std::string>{c.thenAFrame ? "after a frame" : "ready"}));
    else
      EXPECT_TRUE(said.empty());
  }
}

}  // namespace
