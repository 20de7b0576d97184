// The frame order and the lifecycle hooks, seen through a component that
// writes down every call it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

// Checks the order of frames, activation, destruction and shutdown by writing hook calls into this
// global list as "label.hook@frame". Recorder notes its hooks, Scripted runs a one-time action
// inside a hook to make re-entrant cases, and StageProbe and QuitProbe note what systems see. A
// test that reads the list clears it first, builds objects in its own World, steps frames or
// destroys things, and compares the sequence. Work done between frames carries the number of the
// last frame run, or 0 before the first.
std::vector<std::string> calls;

// The frame number is part of the text, so a hook that runs in the right order but a frame late
// still fails the comparison.
void Note(const std::string& who, const std::string& what) {
  calls.push_back(who + "." + what + "@" + std::to_string(Time::frameCount()));
}

// Its two coroutines start only when asked, which keeps their notes out of the tests about plain
// hooks.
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
    // Both routines wait before their first note. Started in frame 1, EveryFrame first writes in
    // frame 2, while EndOfFrames already writes at the end of frame 1.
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
    // Never finishes by itself. It stops with its component, so frame 3 of the first test has no
    // Routine entry.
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
  void BeginFrame() override { Note("sys", "Begin"); }
  void FixedStep(float) override { Note("sys", "FixedStep"); }
  void ProcessInput() override { Note("sys", "Input"); }
  void Render() override { Note("sys", "Render"); }
  void EndFrame() override { Note("sys", "End"); }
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
      "sys.Begin@1", "a.Start@1", "a.FixedUpdate@1", "sys.FixedStep@1", "sys.Input@1", "a.Update@1",
      "a.LateUpdate@1", "sys.Render@1", "a.EndOfFrame@1", "sys.End@1",
      // frame 2
      "sys.Begin@2", "a.FixedUpdate@2", "sys.FixedStep@2", "sys.Input@2", "a.Update@2", "a.Routine@2",
      "a.LateUpdate@2", "sys.Render@2", "a.EndOfFrame@2", "sys.End@2",
      // between frames
      "b.Awake@2", "b.OnEnable@2", "a.OnDisable@2", "a.OnDestroy@2",
      // frame 3
      "sys.Begin@3", "b.Start@3", "b.FixedUpdate@3", "sys.FixedStep@3", "sys.Input@3", "b.Update@3",
      "b.LateUpdate@3", "sys.Render@3", "sys.End@3"};
  EXPECT_EQ(calls, expected);
}

TEST(FrameOrder, TheFrameEndsWithDestructionThenTheSceneLoadThenTheSystems) {
  calls.clear();
  World world(std::make_unique<ManualClock>(0.02));
  world.AddSystem<StageProbe>();
  SceneManager::RegisterScene("next", [] {
    // Noted inside the builder, which places the build between the destructions and the systems'
    // EndFrame.
    Note("scene", "built");
    GameObject::Create("newcomer")->AddComponent<Recorder>("n");
  });
  // Asks for destruction, scene load and routine in that order within one Update. The expected
  // list shows another order: the routine resumes first, then the victim goes, then the old scene,
  // and only then is the new one built.
  class Ender : public Behaviour<Ender> {
   public:
    Ref<GameObject> victim;
    void Update() override {
      Destroy(victim.get());
      SceneManager::LoadScene("next");
      StartCoroutine(AtTheEnd());
    }
    Routine AtTheEnd() {
      co_await WaitForEndOfFrame();
      Note("e", "EndOfFrame");
    }
  };
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>("v");
  GameObject* scenery = GameObject::Create("scenery");
  scenery->AddComponent<Recorder>("s");
  GameObject* keeper = GameObject::Create("keeper");
  // Persistent, so when the scene changes only scenery is left to drop; the victim has gone just
  // before.
  DontDestroyOnLoad(keeper);
  keeper->AddComponent<Ender>()->victim = victim;
  world.Frame();
  // The stages before Render are covered by the test above. If the mark were missing, find would
  // return the end, and the empty tail would fail the comparison.
  std::vector<std::string> tail(std::find(calls.begin(), calls.end(), "sys.Render@1"), calls.end());
  std::vector<std::string> expected = {"sys.Render@1",  "e.EndOfFrame@1", "v.OnDisable@1", "v.OnDestroy@1",
                                       "s.OnDisable@1", "s.OnDestroy@1",  "scene.built@1", "n.Awake@1",
                                       "n.OnEnable@1",  "sys.End@1"};
  EXPECT_EQ(tail, expected);
}

TEST(FrameOrder, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
  calls.clear();
  World world(std::make_unique<ManualClock>(0.02));
  class Spawner : public Behaviour<Spawner> {
   public:
    bool spawned = false;
    void Update() override {
      // Without the flag, frame 2 would create a second child and add its Awake and OnEnable to
      // the list.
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
  // With game time stopped, four more frames owe no fixed step, though unscaled time goes on.
  world.RunFrames(4);
  EXPECT_EQ(steps, 10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST(FrameOrder, TheTimeScaleStaysWithinZeroToAHundred) {
  World world;
  // Values below the range give 0 and values above it 100, infinity included. NaN needs its own
  // care, because ordinary comparisons with it are false and a plain clamp could let it through.
  const struct {
    float asked, got;
  } cases[] = {{-1, 0}, {0.5f, 0.5f}, {100, 100}, {1e9f, 100}, {INFINITY, 100}, {NAN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    Time::SetTimeScale(c.asked);
    EXPECT_EQ(Time::timeScale(), c.got);
    world.Frame();  // owes at most 100/60 s of fixed steps
    EXPECT_TRUE(std::isfinite(Time::time()));
  }
}

TEST(FrameOrder, RunningForGameSecondsEndsWhileGameTimeStandsStill) {
  World world;  // 1/60 s frames
  Time::SetTimeScale(0);
  // One game second cannot be reached at scale 0, so the call has to give up after a span of real
  // time instead of looping for ever.
  world.RunGameSeconds(1);
  EXPECT_NEAR(Time::frameCount(), 110 * 60, 1);  // 110 s of real time
  // A pause that ends by itself is waited out.
  class Unpause : public Behaviour<Unpause> {
   public:
    void Update() override {
      // Real time stands near 110 s after the first run, so this pause lasts about 5 s more, well
      // within the wait.
      if (Time::unscaledTime() >= 115) Time::SetTimeScale(1);
    }
  };
  GameObject::Create("unpause")->AddComponent<Unpause>();
  world.RunGameSeconds(1);
  // Game time stayed at 0 through both pauses, so the second run alone brings it to 1.
  EXPECT_NEAR(Time::time(), 1.0f, 1e-3f);
}

TEST(Activation, DeactivationDisablesTheSubtreeAndReactivationDoesNotWakeTwice) {
  calls.clear();
  World world;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>("c");
  parent->SetActive(false);
  // The child's own switch is untouched: activeSelf stays true, and it is inactive only through
  // its parent.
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
  // Only the first three calls matter here; the frame's update hooks follow Start.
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
  // Made before the counter, so the error comes ahead of the counter's turn. Two updates in two
  // frames prove that the stage carried on.
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  LogCapture log;
  world.RunFrames(2);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_TRUE(log.Contains("Update of 't' stopped by an error: boom"));
}

}  // namespace

namespace {

// A component whose hooks run a scripted action once, to drive re-entrant cases.
class Scripted : public Behaviour<Scripted> {
 public:
  explicit Scripted(std::string label_ = "s") : label(std::move(label_)) {}
  std::string label;
  std::function<void(Scripted*)> onEnable, onDisable, onDestroy, onAwake;
  int updates = 0;
  void Awake() override {
    Note(label, "Awake");
    Run(onAwake);
  }
  void OnEnable() override {
    Note(label, "OnEnable");
    Run(onEnable);
  }
  void OnDisable() override {
    Note(label, "OnDisable");
    Run(onDisable);
  }
  void OnDestroy() override {
    Note(label, "OnDestroy");
    Run(onDestroy);
  }
  // Counted and not noted, so frames can run without lengthening the list.
  void Update() override { ++updates; }

 private:
  // Takes the action out of its field before calling it. The action may set off the same hook
  // again, for example by switching the object off and on, and one still in place would then run
  // again. The local also keeps the closure alive while it runs.
  void Run(std::function<void(Scripted*)>& action) {
    if (!action) return;
    auto once = std::move(action);
    // A moved-from std::function is left in an unspecified state, so the field is emptied
    // explicitly.
    action = nullptr;
    once(this);
  }
};

TEST(Activation, AnObjectReactivatedFromOnDisableKeepsEveryComponentEnabled) {
  calls.clear();
  World world;
  GameObject* object = GameObject::Create("o");
  auto* first = object->AddComponent<Scripted>("a");
  auto* second = object->AddComponent<Scripted>("b");
  first->onDisable = [](Scripted* s) { s->gameObject()->SetActive(true); };
  // Calls a's OnDisable, which switches the object back on. The outer deactivation must then stop,
  // or b would end up disabled on an active object.
  object->SetActive(false);
  world.Frame();
  // b was never disabled: the reactivation came before its turn.
  std::vector<std::string> expected = {"a.Awake@0",    "a.OnEnable@0",  "b.Awake@0",
                                       "b.OnEnable@0", "a.OnDisable@0", "a.OnEnable@0"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(object->activeInHierarchy());
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(second->updates, 1);
}

TEST(Activation, AChildMovedAwayWhileItsParentWakesDoesNotHideItsSibling) {
  calls.clear();
  World world;
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* elsewhere = GameObject::Create("elsewhere");
  GameObject* first = GameObject::Create("c1");
  GameObject* second = GameObject::Create("c2");
  first->transform()->SetParent(parent->transform());
  second->transform()->SetParent(parent->transform());
  auto* mover = first->AddComponent<Scripted>("c1");
  second->AddComponent<Scripted>("c2");
  // Takes c1 out of the parent's children while the parent is waking them. A plain walk by index
  // would then miss c2, which has moved into c1's place.
  mover->onEnable = [elsewhere](Scripted* s) { s->transform()->SetParent(elsewhere->transform()); };
  parent->SetActive(true);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"c1.Awake@0", "c1.OnEnable@0", "c2.Awake@0", "c2.OnEnable@0"}));
}

TEST(Activation, DeactivationFromOnEnableKeepsLaterComponentsAsleep) {
  calls.clear();
  World world;
  GameObject* object = GameObject::Create("o");
  object->SetActive(false);
  object->AddComponent<Scripted>("a")->onEnable = [](Scripted* s) { s->gameObject()->SetActive(false); };
  object->AddComponent<Scripted>("b");
  // a wakes first and switches the object off again before b's turn. b must then miss its Awake as
  // well as its OnEnable, so the list has no entry for it.
  object->SetActive(true);
  EXPECT_FALSE(object->activeInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "a.OnDisable@0"}));
}

// Between frames a Destroy is carried out when the engine call that caused it
// returns; these hooks destroy their own object and then go on using it.
TEST(Activation, HooksBetweenFramesMayDestroyTheirObjectAndGoOn) {
  using Setup = std::function<void(GameObject*, GameObject*, Scripted*)>;  // holder, object, component
  struct Case {
    const char* name;
    Setup before;   // brings the object into the state the trigger changes
    bool onEnable;  // the hook that destroys: OnEnable, else OnDisable
    Setup trigger;
  };
  // In the SetParent case the object sleeps only because its holder is off. Moving it to the root
  // makes it active without touching its own switch, and that runs OnEnable.
  const Case cases[] = {
      {"SetActive(true)", [](GameObject*, GameObject* o, Scripted*) { o->SetActive(false); }, true,
       [](GameObject*, GameObject* o, Scripted*) { o->SetActive(true); }},
      {"SetActive(false)", nullptr, false,
       [](GameObject*, GameObject* o, Scripted*) { o->SetActive(false); }},
      {"SetEnabled(true)", [](GameObject*, GameObject*, Scripted* s) { s->SetEnabled(false); }, true,
       [](GameObject*, GameObject*, Scripted* s) { s->SetEnabled(true); }},
      {"SetEnabled(false)", nullptr, false,
       [](GameObject*, GameObject*, Scripted* s) { s->SetEnabled(false); }},
      {"SetParent", [](GameObject* h, GameObject*, Scripted*) { h->SetActive(false); }, true,
       [](GameObject*, GameObject* o, Scripted*) { o->transform()->SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* holder = GameObject::Create("holder");
    GameObject* object = GameObject::Create("o");
    object->transform()->SetParent(holder->transform());
    // Gives the object a subtree, so the engine still has something to visit after the hook has
    // asked for the object's destruction.
    GameObject::Create("child")->transform()->SetParent(object->transform());
    auto* s = object->AddComponent<Scripted>("s");
    if (c.before) c.before(holder, object, s);
    // A Ref turns false when its target is destroyed, which a raw pointer could not show.
    Ref<GameObject> ref = object;
    (c.onEnable ? s->onEnable : s->onDisable) = [](Scripted* self) {
      Destroy(self->gameObject());
      self->label = "after";  // still alive until the call returns
    };
    c.trigger(holder, object, s);
    EXPECT_FALSE(ref);
  }
}

}  // namespace

namespace {

TEST(Destroying, HooksCannotWakeAnObjectBeingDestroyed) {
  calls.clear();
  World world;
  GameObject* object = GameObject::Create("o");
  auto* s = object->AddComponent<Scripted>("a");
  // The object is already being destroyed, so these four switches must change nothing: the list
  // holds one OnDisable and no second OnEnable.
  s->onDisable = [](Scripted* self) {
    self->gameObject()->SetActive(false);
    self->gameObject()->SetActive(true);
    self->SetEnabled(false);
    self->SetEnabled(true);
  };
  s->onDestroy = [](Scripted* self) {
    self->gameObject()->AddComponent<Scripted>("late");  // never woken, never destroyed by hook
    EXPECT_FALSE(self->StartCoroutine(Routine()));
  };
  LogCapture log;
  Destroy(object);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "a.OnDisable@0", "a.OnDestroy@0"}));
}

TEST(Destroying, ObjectsMovedIntoOrOutOfADyingHierarchyAreNotLeftDangling) {
  calls.clear();
  World world;
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Ref<GameObject> spawned;
  // The parent leaves an effect behind under itself; the child runs to the keeper.
  parent->AddComponent<Scripted>("p")->onDestroy = [&](Scripted* self) {
    // Made as a root, so it is active and its component wakes at once. Only the SetParent below
    // ties its fate to the dying parent.
    GameObject* effect = GameObject::Create("effect");
    effect->AddComponent<Scripted>("e");
    effect->transform()->SetParent(self->transform());
    spawned = effect;
  };
  child->AddComponent<Scripted>("c")->onDestroy = [&](Scripted* self) {
    // Too late to escape: the child's hierarchy is already being destroyed, so it goes anyway and
    // must not stay behind in the keeper's list of children.
    self->transform()->SetParent(keeper->transform());
  };
  // OnDisable runs through the whole hierarchy before the first OnDestroy, and in both rounds the
  // parent comes before the child.
  Destroy(parent);
  EXPECT_FALSE(spawned);  // destroyed in a second pass, with its hooks
  EXPECT_EQ(keeper->transform()->childCount(), 0);
  // The effect goes to sleep as it joins its (already deactivated) parent.
  std::vector<std::string> expected = {"p.Awake@0",     "p.OnEnable@0",  "c.Awake@0",     "c.OnEnable@0",
                                       "p.OnDisable@0", "c.OnDisable@0", "p.OnDestroy@0", "e.Awake@0",
                                       "e.OnEnable@0",  "e.OnDisable@0", "c.OnDestroy@0", "e.OnDestroy@0"};
  EXPECT_EQ(calls, expected);
}

TEST(Destroying, AChildTakenOutOfAQueuedParentSurvivesAndCanBeDestroyedLater) {
  World world;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Ref<GameObject> childRef = child;
  class Rescuer : public Behaviour<Rescuer> {
   public:
    Ref<GameObject> parent, child;
    void Update() override {
      if (!parent) return;
      Destroy(parent.get());
      // Destroying the parent marks the child too, although the child was never passed to Destroy.
      EXPECT_TRUE(child->isDestroyQueued());
      // Leaving before the frame ends lifts the mark, because the child was queued only through
      // its parent. Once destruction has begun, such a move no longer helps.
      child->transform()->SetParent(nullptr);
      EXPECT_FALSE(child->isDestroyQueued());
    }
  };
  auto* rescuer = GameObject::Create("rescuer")->AddComponent<Rescuer>();
  rescuer->parent = parent;
  rescuer->child = child;
  world.Frame();
  ASSERT_TRUE(childRef);
  // The rescued child must not keep a trace of the earlier request that would make this one look
  // like a repeat.
  Destroy(childRef.get());
  EXPECT_FALSE(childRef);
}

}  // namespace

namespace {

// Its destructor is the observation: it runs while the world is still current and counts the
// objects left, so 0 shows that systems go after objects.
class QuitProbe : public FrameSystem {
 public:
  ~QuitProbe() override {
    Note("sys", "destroyed");
    objectsLeft = static_cast<int>(World::Current().allObjects().size());
  }
  // -1 cannot be a real count, so it would reveal a destructor that never ran. Static, because the
  // probe is gone by the time it is read.
  static inline int objectsLeft = -1;
};

class Quitter : public Behaviour<Quitter> {
 public:
  explicit Quitter(std::string label_) : label(std::move(label_)) {}
  std::string label;
  std::function<void(Quitter*)> onDestroy;
  void OnApplicationQuit() override { Note(label, "Quit"); }
  void OnDisable() override { Note(label, "OnDisable"); }
  void OnDestroy() override {
    // An object destroyed after the systems would get a longer text here, which fails the
    // comparison.
    Note(label,
         std::string("OnDestroy") + (World::Current().GetSystem<QuitProbe>() ? "" : " without systems"));
    // Emptied before the call, so the action runs once at most, and from a temporary that it
    // cannot overwrite.
    if (onDestroy) std::exchange(onDestroy, nullptr)(this);
  }
};

TEST(Shutdown, QuitHooksThenEveryObjectThenTheSystems) {
  calls.clear();
  {
    World world;
    world.AddSystem<QuitProbe>();
    GameObject* first = GameObject::Create("first");
    auto* a = first->AddComponent<Quitter>("a");
    GameObject* sleeping = GameObject::Create("sleeping");
    sleeping->AddComponent<Quitter>("b");
    // b has been awake, so it still gets Quit and OnDestroy at shutdown. It is already disabled by
    // then, so no second OnDisable follows.
    sleeping->SetActive(false);
    GameObject* last = GameObject::Create("last");
    // Persistence protects against scene loads only; at shutdown this object goes like the others.
    DontDestroyOnLoad(last);
    last->AddComponent<Quitter>("c");
    // Going away, a leaves an effect behind and takes c with it.
    a->onDestroy = [last](Quitter*) {
      GameObject::Create("effect")->AddComponent<Quitter>("e");
      // c still gets its hooks just once, and after b's, although a asks for it early.
      Destroy(last);
    };
    world.Frame();
    // Drops b's OnDisable from the setup, leaving only what the world's destructor causes.
    calls.clear();
  }
  // Roots go in creation order; the effect in a second pass; systems last.
  std::vector<std::string> expected = {"a.Quit@1",      "b.Quit@1",      "c.Quit@1",       "a.OnDisable@1",
                                       "a.OnDestroy@1", "b.OnDestroy@1", "c.OnDisable@1",  "c.OnDestroy@1",
                                       "e.OnDisable@1", "e.OnDestroy@1", "sys.destroyed@1"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(QuitProbe::objectsLeft, 0);
}

}  // namespace

namespace {

TEST(Destroying, AComponentDestroyedInTheFrameItWasMadeNeverStarts) {
  calls.clear();
  World world;
  class Maker : public Behaviour<Maker> {
   public:
    Ref<Recorder> made;
    void Update() override {
      // Made in Update and destroyed in LateUpdate of frame 1. Start would be due in frame 2, so
      // the two further frames must add nothing.
      if (Time::frameCount() == 1) made = gameObject()->AddComponent<Recorder>("m");
    }
    void LateUpdate() override {
      if (Time::frameCount() == 1) Destroy(made.get());
    }
  };
  GameObject::Create("maker")->AddComponent<Maker>();
  world.RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"m.Awake@1", "m.OnEnable@1", "m.OnDisable@1", "m.OnDestroy@1"}));
}

TEST(Destroying, OnDestroyMayDestroyOtherObjectsAndComponents) {
  // Runs the same chain both ways: between frames, where everything is done before Destroy
  // returns, and inside a frame, where it waits for the end.
  for (bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "at the end of a frame" : "between frames");
    calls.clear();
    World world;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    auto* a = first->AddComponent<Scripted>("a");
    first->AddComponent<Scripted>("a2");
    second->AddComponent<Scripted>("b");
    Ref<GameObject> secondRef = second;
    a->onDestroy = [second](Scripted* self) {
      Destroy(second);
      // Index 1 is a2, the second component added. Neither this call nor Destroy(self) may lead to
      // a second OnDestroy.
      Destroy(self->gameObject()->components()[1].get());  // its sibling, already on its way
      Destroy(self);
      self->label = "a";  // freed only after the hook
    };
    if (inFrame) {
      class Killer : public Behaviour<Killer> {
       public:
        Ref<GameObject> target;
        void Update() override { Destroy(target.get()); }
      };
      GameObject::Create("killer")->AddComponent<Killer>()->target = first;
      world.Frame();
    } else {
      Destroy(first);
    }
    EXPECT_FALSE(secondRef);
    // The last six calls are the teardown; the Awake and OnEnable calls of the setup come before
    // them.
    std::vector<std::string> tail(calls.end() - 6, calls.end());
    // std::to_string(inFrame) gives "0" or "1", which is also the frame number: no frame has run
    // in the first case, and the second ends in frame 1.
    std::vector<std::string> expected = {
        "a.OnDisable@" + std::to_string(inFrame), "a2.OnDisable@" + std::to_string(inFrame),
        "a.OnDestroy@" + std::to_string(inFrame), "a2.OnDestroy@" + std::to_string(inFrame),
        "b.OnDisable@" + std::to_string(inFrame), "b.OnDestroy@" + std::to_string(inFrame)};
    EXPECT_EQ(tail, expected);
  }
}

TEST(Activation, AwakeMayBuildChildrenThatWakeOnceWhereverTheParentIsMade) {
  calls.clear();
  World world;
  class Builder : public Behaviour<Builder> {
   public:
    void Awake() override {
      if (gameObject()->transform()->childCount() > 0) return;  // a copy has them already
      GameObject* child = GameObject::Create("child");
      child->transform()->SetParent(transform(), false);
      child->AddComponent<Recorder>("c");
    }
  };
  GameObject* made = GameObject::Create("made");
  made->AddComponent<Builder>();
  GameObject* copy = Instantiate(made);
  GameObject* templ = GameObject::CreateTemplate("template");
  templ->AddComponent<Builder>();
  // The template's Builder never woke, so it has no child and the instance's own Awake builds one.
  // The copy of made brings its child along and returns early from Awake. Either way there is one
  // child that wakes once.
  GameObject* fromTemplate = Instantiate(templ);
  for (GameObject* o : {made, copy, fromTemplate}) {
    ASSERT_EQ(o->transform()->childCount(), 1);
    EXPECT_TRUE(o->transform()->GetChild(0)->gameObject()->activeInHierarchy());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake@0", "c.OnEnable@0", "c.Awake@0", "c.OnEnable@0",
                                             "c.Awake@0", "c.OnEnable@0"}));
}

}  // namespace

namespace {

TEST(FrameOrder, AnErrorThatEscapesAFrameLeavesTheNextOneWhole) {
  World world;
  // The load is carried out at the end of the frame, outside the hooks, so this error is not
  // stopped as one thrown from Update is, and it leaves Frame().
  SceneManager::RegisterScene("broken", [] { throw std::runtime_error("bad scene data"); });
  class Loader : public Behaviour<Loader> {
   public:
    int updates = 0;
    void Update() override {
      // Asks in the first update only, or the second frame would fail in the same way.
      if (++updates == 1) SceneManager::LoadScene("broken");
    }
  };
  GameObject* keeper = GameObject::Create("keeper");
  // The old scene is dropped before the new one is built, so the loader must be persistent to
  // outlive the failed load.
  DontDestroyOnLoad(keeper);
  auto* loader = keeper->AddComponent<Loader>();
  EXPECT_THROW(world.Frame(), std::runtime_error);
  // Were this left true, a later Destroy between frames would be held back as though a frame were
  // still running.
  EXPECT_FALSE(world.inFrame());
  world.Frame();
  EXPECT_EQ(loader->updates, 2);
  // The failed frame keeps its number, so the whole one after it is frame 2.
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

namespace {

TEST(Worlds, AWorldReplacedByANewerOneLeavesTheNewerCurrent) {
  auto world = std::make_unique<World>();
  GameObject::Create("old");
  // The old world's destructor therefore runs while the new one is current, and must leave that
  // alone instead of clearing it.
  world = std::make_unique<World>();  // the new one is made before the old one goes
  ASSERT_TRUE(World::HasCurrent());
  EXPECT_EQ(&World::Current(), world.get());
  // The search goes to the newer world, which never held this object.
  EXPECT_EQ(GameObject::Find("old"), nullptr);
  world.reset();
  EXPECT_FALSE(World::HasCurrent());
}

}  // namespace
