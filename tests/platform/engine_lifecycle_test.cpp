// The frame order and the lifecycle hooks, seen through a component that
// writes down every call it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

std::vector<std::string> calls;

void Note(const std::string& who, const std::string& what) {
  calls.push_back(who + "." + what + "@" + std::to_string(Time::frameCount()));
}

class Recorder : public Behaviour<Recorder> {
 public:
  explicit Recorder(std::string label_ = "r", bool withRoutines_ = false)
      : label(std::move(label_)), withRoutines(withRoutines_) {}
  std::string label;
  bool withRoutines;
  void Awake() override { Note(label, "Awake"); }
  void OnEnable() override { Note(label, "OnEnable"); }
  void OnDisable() override { Note(label, "OnDisable"); }
  void Start() override {
    Note(label, "Start");
    if (withRoutines) {
      StartCoroutine(EveryFrame());
      StartCoroutine(EndOfFrames());
    }
  }
  void Update() override { Note(label, "Update"); }
  void FixedUpdate() override { Note(label, "FixedUpdate"); }
  void LateUpdate() override { Note(label, "LateUpdate"); }
  void OnDestroy() override { Note(label, "OnDestroy"); }

  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Note(label, "Routine");
    }
  }
  Routine EndOfFrames() {
    for (;;) {
      co_await WaitForEndOfFrame();
      Note(label, "EndOfFrame");
    }
  }
};

// Stands for physics, input and rendering.
class StageProbe : public FrameSystem {
 public:
  void FixedStep(float) override { Note("sys", "FixedStep"); }
  void ProcessInput() override { Note("sys", "Input"); }
  void Render() override { Note("sys", "Render"); }
};

TEST(FrameOrder, HooksRunInTheDocumentedOrderOverThreeFrames) {
  calls.clear();
  // 1/50 s frames: exactly one fixed step of 0.02 s per frame.
  World world(std::make_unique<ManualClock>(0.02));
  world.AddSystem<StageProbe>();
  GameObject* object = GameObject::Create("a");
  object->AddComponent<Recorder>("a", true);

  world.Frame();  // frame 1: Start, then the stages
  world.Frame();  // frame 2: the routine waiting a frame resumes after Update
  // Made during frame 3's Update? No: made between frames, started on frame 3.
  GameObject* later = GameObject::Create("b");
  later->AddComponent<Recorder>("b");
  Destroy(object);  // between frames: at once
  world.Frame();

  std::vector<std::string> expected = {
      "a.Awake@0", "a.OnEnable@0",
      // frame 1
      "a.Start@1", "a.FixedUpdate@1", "sys.FixedStep@1", "sys.Input@1", "a.Update@1", "a.LateUpdate@1",
      "sys.Render@1", "a.EndOfFrame@1",
      // frame 2
      "a.FixedUpdate@2", "sys.FixedStep@2", "sys.Input@2", "a.Update@2", "a.Routine@2", "a.LateUpdate@2",
      "sys.Render@2", "a.EndOfFrame@2",
      // between frames
      "b.Awake@2", "b.OnEnable@2", "a.OnDisable@2", "a.OnDestroy@2",
      // frame 3
      "b.Start@3", "b.FixedUpdate@3", "sys.FixedStep@3", "sys.Input@3", "b.Update@3", "b.LateUpdate@3",
      "sys.Render@3"};
  EXPECT_EQ(calls, expected);
}

TEST(FrameOrder, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
  calls.clear();
  World world(std::make_unique<ManualClock>(0.02));
  class Spawner : public Behaviour<Spawner> {
   public:
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      GameObject::Create("child")->AddComponent<Recorder>("c");
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  world.RunFrames(2);
  // No LateUpdate on frame 1: the newcomer has not started yet.
  std::vector<std::string> expected = {"c.Awake@1",       "c.OnEnable@1", "c.Start@2",
                                       "c.FixedUpdate@2", "c.Update@2",   "c.LateUpdate@2"};
  EXPECT_EQ(calls, expected);
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
  World world(std::make_unique<ManualClock>(0.05));
  int steps = 0;
  class Counter : public Behaviour<Counter> {
   public:
    int* steps = nullptr;
    void FixedUpdate() override { ++*steps; }
  };
  GameObject::Create("c")->AddComponent<Counter>()->steps = &steps;
  world.RunFrames(4);  // 0.2 s of game time: 10 steps of 0.02
  EXPECT_EQ(steps, 10);
  Time::SetTimeScale(0);
  world.RunFrames(4);
  EXPECT_EQ(steps, 10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST(Activation, DeactivationDisablesTheSubtreeAndReactivationDoesNotWakeTwice) {
  calls.clear();
  World world;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>("c");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  std::vector<std::string> expected = {"c.Awake@0", "c.OnEnable@0", "c.OnDisable@0", "c.OnEnable@0"};
  EXPECT_EQ(calls, expected);
}

TEST(Activation, ComponentsOnInactiveObjectsWakeWhenFirstActivated) {
  calls.clear();
  World world;
  GameObject* object = GameObject::Create("o");
  object->SetActive(false);
  object->AddComponent<Recorder>("x");
  EXPECT_TRUE(calls.empty());
  world.Frame();
  EXPECT_TRUE(calls.empty());  // no Start for a sleeping component
  object->SetActive(true);
  world.Frame();
  std::vector<std::string> expected = {"x.Awake@1", "x.OnEnable@1", "x.Start@2"};
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), expected);
}

TEST(Hooks, AnErrorInOneHookStopsOnlyThatHook) {
  World world;
  class Thrower : public Behaviour<Thrower> {
   public:
    void Update() override { throw std::runtime_error("boom"); }
  };
  class Counter : public Behaviour<Counter> {
   public:
    int updates = 0;
    void Update() override { ++updates; }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  LogCapture log;
  world.RunFrames(2);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_TRUE(log.Contains("Update of 't' stopped by an error: boom"));
}

}  // namespace
