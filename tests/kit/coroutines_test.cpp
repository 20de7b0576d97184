// Delayed actions and routines on the hidden helper.
#include "kit/coroutines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/helper_mono.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

using WexaKit::Coroutines;
using WexaKit::HelperMono;

namespace {

// Drives delayed actions and coroutines by stepping a World frame by frame and looking at what has
// run. Everything is hosted by one persistent helper object that is created on first use, which is
// why work survives a scene change but dies when the helper is destroyed. Each test makes its own
// World, so no helper carries over from one test to the next.
TEST(Coroutines, FirstUseCreatesOnePersistentHelperNamedHelperMono) {
  World world;
  EXPECT_EQ(GameObject::Find("HelperMono"), nullptr);
  GameObject* helper = Coroutines::Helper();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->name, "HelperMono");
  EXPECT_TRUE(helper->isPersistent());
  EXPECT_NE(helper->GetComponent<HelperMono>(), nullptr);
  Coroutines::ActionDelayed([] {});
  Coroutines::ActionDelayed([] {}, 1);
  world.Frame();
  EXPECT_EQ(Coroutines::Helper(), helper);
  // The two delayed actions and the later Helper() calls all shared the first helper, so the count
  // stays at one.
  EXPECT_EQ(FindObjectsOfTypeAll<HelperMono>().size(), 1u);
}

// The frame (counted from the call) on which the action runs, for each way of asking.
TEST(Coroutines, ActionsRunOnceOnTheFrameTheirDelayEnds) {
  struct Case {
    const char* what;
    std::optional<float> delay;  // none: the overload without a delay
    int frame;                   // 1/60 s frames
  };
  // With frames of 1/60 s, a delay of 0.3 s ends on frame 0.3 * 60 = 18. Zero and negative delays
  // do not run at once but wait for the next frame, like the overload without a delay.
  const std::vector<Case> cases = {
      {"no delay", std::nullopt, 1},
      {"zero", 0.0f, 1},
      {"negative", -1.0f, 1},
      {"0.3 s", 0.3f, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    // Starting at a later frame shows that delays count from the call and not from the start of
    // the world.
    world.RunFrames(5);
    const int start = Time::frameCount();
    const float startTime = Time::time();
    std::vector<int> ranOn;
    float ranAt = -1;
    auto action = [&] {
      ranOn.push_back(Time::frameCount() - start);
      ranAt = Time::time() - startTime;
    };
    if (c.delay)
      Coroutines::ActionDelayed(action, *c.delay);
    else
      Coroutines::ActionDelayed(action);
    EXPECT_TRUE(ranOn.empty()) << "ran at once";
    // Forty frames go well past the longest case of 18, so an action that ran twice would leave a
    // second entry in ranOn.
    world.RunFrames(40);
    EXPECT_EQ(ranOn, std::vector<int>{c.frame});
    if (c.delay && *c.delay > 0) {
      EXPECT_NEAR(ranAt, *c.delay, 1e-4);
    }
  }
}

TEST(Coroutines, ADelayWaitsInGameTimeAndStandsStillWhileTimeIsStopped) {
  World world;
  world.Frame();
  Time::SetTimeScale(0);
  int runs = 0;
  Coroutines::ActionDelayed([&] { ++runs; }, 0.3f);
  world.RunFrames(120);  // two seconds of real time
  EXPECT_EQ(runs, 0);
  Time::SetTimeScale(1);
  // 17 / 60 is about 0.283, just short of the delay, so the 120 frames spent at time scale 0 added
  // nothing to the wait.
  world.RunFrames(17);  // 0.283 s of game time
  EXPECT_EQ(runs, 0);
  world.Frame();  // 0.3 s
  EXPECT_EQ(runs, 1);
}

TEST(Coroutines, ADelayedActionOutlivesTheSceneThatStartedIt) {
  World world;
  int runs = 0;
  // The scene's own setup function starts the action, so it is pending when "Game" replaces
  // "Menu".
  SceneManager::RegisterScene("Menu", [&] { Coroutines::ActionDelayed([&] { ++runs; }, 0.5f); });
  SceneManager::RegisterScene("Game", [] {});
  SceneManager::LoadScene("Menu");
  world.Frame();
  SceneManager::LoadScene("Game");
  world.RunGameSeconds(1);
  EXPECT_EQ(runs, 1);
}

// The routine keeps a reference to the log across its wait, so the vector must outlive it.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("began");
  co_await NextFrame();
  log.push_back("resumed");
}

TEST(Coroutines, StartCoroutineRunsToTheFirstWaitOnTheHelper) {
  World world;
  std::vector<std::string> log;
  Coroutine started = Coroutines::StartCoroutine(Steps(log));
  EXPECT_TRUE(started);
  // "began" is there before any frame has run, because the routine's first part executes inside
  // StartCoroutine.
  EXPECT_EQ(log, std::vector<std::string>{"began"});
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"began", "resumed"}));
}

TEST(Coroutines, RoutinesStopWithTheHelperAndANewHelperIsMadeTheSameFrame) {
  World world;
  int lost = 0;
  int kept = 0;
  Coroutines::ActionDelayed([&] { ++lost; });
  Destroy(Coroutines::Helper());  // between frames: gone at once
  // The singleton stays gone for this frame, so the fallback helper steps in.
  Coroutines::ActionDelayed([&] { ++kept; });
  GameObject* fallback = Coroutines::Helper();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->name, "MonoHelper");
  EXPECT_TRUE(fallback->isPersistent());
  world.RunFrames(3);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(kept, 1);
  // After the frames have passed, the fallback is also what the singleton answers, so later calls
  // find it there.
  EXPECT_EQ(HelperMono::instance()->gameObject(), fallback);
}

}  // namespace
