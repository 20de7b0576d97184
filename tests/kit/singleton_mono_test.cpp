// Persistent singletons: created on first use, one per type, duplicates
// removing themselves, the "destroyed this frame" rule, and copies made from
// inactive objects and templates.
#include "kit/singleton_mono.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/helper_mono.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

using WexaKit::HelperMono;
using WexaKit::SingletonMono;

namespace {

// Drives persistent singletons inside a live World: the tests read instance() or add Probe
// components by hand, step frames, and count what is left with FindObjectsOfTypeAll. The static
// awakeSingletons counts how often a probe was accepted as the singleton, and the fixture clears
// it because statics outlive a world. Named and Nested cover naming, Spawner looks at a duplicate
// in mid-frame, and QuitReader reads during shutdown. The order of Destroy and world.Frame()
// matters, since a destruction between frames takes effect at once and blocks re-creation until
// the frame number moves on.
class Probe : public SingletonMono<Probe> {
 public:
  static inline int awakeSingletons = 0;
  static float DestroyedTime() { return _destroyedTime; }
  int power = 1;

 protected:
  void AwakeSingleton() override { ++awakeSingletons; }
};

// A subclass with its own creation step, as the analytics services have.
class Named : public SingletonMono<Named> {
 public:
  // The created object takes its name from here: the naming test expects "NamedService", not
  // "Named".
  static std::string TypeName() { return "NamedService"; }
  std::string serviceName;
  // Fills its own field first and then hands over to the base Awake, which registers the
  // component, so whoever gets it from instance() finds serviceName already set.
  void Awake() override {
    serviceName = "set before registering";
    SingletonMono<Named>::Awake();
  }
};

}  // namespace

namespace cannonfall_test::deep {
// Sits in a nested namespace so that the naming test can show the qualifiers being dropped.
class Nested : public WexaKit::SingletonMono<Nested> {};
}  // namespace cannonfall_test::deep

namespace {

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::awakeSingletons = 0; }
  // Built before SetUp and destroyed with the fixture, so no probe is carried from one test into
  // the next.
  World world;
};

TEST_F(SingletonTest, FirstReadCreatesAPersistentObjectWithOneComponent) {
  Probe* probe = Probe::instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->gameObject()->name, "Probe");
  EXPECT_TRUE(probe->gameObject()->isPersistent());
  EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
  // Asking for the base type counts whatever is attached, so 1 means the probe is alone on its
  // object.
  EXPECT_EQ(probe->gameObject()->GetComponents<Component>().size(), 1u);
  EXPECT_EQ(Probe::awakeSingletons, 1);
  // -1 stands for no destruction yet. Game time starts at 0, so 0 would already be a real moment.
  EXPECT_EQ(Probe::DestroyedTime(), -1);
  world.RunFrames(3);
  EXPECT_EQ(Probe::instance(), probe);
  EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
  EXPECT_EQ(Probe::awakeSingletons, 1);
}

TEST_F(SingletonTest, TheCreatedObjectIsNamedAfterTheSimpleTypeName) {
  struct Case {
    std::function<Component*()> read;
    std::string name;
  };
  const std::vector<Case> cases = {
      {[] { return HelperMono::instance(); }, "HelperMono"},
      {[] { return cannonfall_test::deep::Nested::instance(); }, "Nested"},
      {[] { return Named::instance(); }, "NamedService"},
  };
  for (const Case& c : cases) {
    Component* component = c.read();
    ASSERT_NE(component, nullptr) << c.name;
    EXPECT_EQ(component->gameObject()->name, c.name);
  }
  EXPECT_EQ(Named::instance()->serviceName, "set before registering");
}

// Adds a second probe during its Update and looks at it before the frame ends.
class Spawner : public Behaviour<Spawner> {
 public:
  Ref<GameObject> duplicate;
  bool activeRightAfterAdding = true;
  bool aliveInLateUpdate = false;
  void Update() override {
    // Stops a second addition while the duplicate lives. The Ref turns false once the object is
    // gone, so the test runs a single frame.
    if (duplicate) return;
    GameObject* object = GameObject::Create("second");
    object->AddComponent<Probe>();
    duplicate = object;
    // AddComponent has already run the duplicate's Awake, so the object is switched off here
    // although it still exists.
    activeRightAfterAdding = object->activeSelf();
  }
  void LateUpdate() override { aliveInLateUpdate = static_cast<bool>(duplicate); }
};

TEST_F(SingletonTest, ADuplicateDeactivatesAtOnceAndGoesAtTheEndOfTheFrame) {
  GameObject* first = GameObject::Create("first");
  Probe* kept = first->AddComponent<Probe>();
  Spawner* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  world.Frame();

  EXPECT_FALSE(spawner->activeRightAfterAdding);
  EXPECT_TRUE(spawner->aliveInLateUpdate);
  EXPECT_FALSE(spawner->duplicate);
  EXPECT_EQ(Probe::instance(), kept);
  EXPECT_EQ(Probe::awakeSingletons, 1);
  EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
  // This object was made by hand, so persistence comes from registering and not from creation by
  // instance().
  EXPECT_TRUE(first->isPersistent());
}

TEST_F(SingletonTest, ASceneWithTwoCopiesKeepsTheFirstCreated) {
  SceneManager::RegisterScene("Two", [] {
    // power tells the copies apart: reading 1 later proves that the object created first was kept.
    GameObject::Create("a")->AddComponent<Probe>()->power = 1;
    GameObject::Create("b")->AddComponent<Probe>()->power = 2;
  });
  SceneManager::LoadScene("Two");  // between frames: built at once
  ASSERT_NE(Probe::instance(), nullptr);
  EXPECT_EQ(Probe::instance()->power, 1);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  world.Frame();
  EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
  EXPECT_EQ(Probe::instance()->power, 1);
  EXPECT_EQ(Probe::awakeSingletons, 1);
}

TEST_F(SingletonTest, DestroyedThisFrameReadsAsNoneUntilTheNextFrame) {
  for (float scale : {1.0f, 0.0f}) {  // game time stands still at scale 0; frames still count
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    Probe* first = Probe::instance();
    world.Frame();
    Destroy(first->gameObject());  // between frames: at once
    EXPECT_EQ(Probe::DestroyedTime(), Time::time());
    EXPECT_EQ(Probe::instance(), nullptr);
    EXPECT_TRUE(FindObjectsOfTypeAll<Probe>().empty());

    // At scale 0 this frame leaves Time::time() unchanged, so comparing times alone would still
    // give none. The new frame number is what ends the block.
    world.Frame();
    Probe* second = Probe::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->name, "Probe");
    EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
    Destroy(second->gameObject());
    // Moves past the frame of the second destruction, so the next pass of the loop may create a
    // probe again.
    world.Frame();
  }
}

// Reads the singleton while the world shuts down, after the probe has gone.
class QuitReader : public Behaviour<QuitReader> {
 public:
  // Both results start at values a correct run must change, so a hook that never ran fails the
  // test. They are static because the reader is gone when they are read.
  static inline bool found = true;
  static inline size_t probesAfter = 99;
  void OnDestroy() override {
    found = Probe::instance() != nullptr;
    // Counted after the read, so a probe created by that read would show up here.
    probesAfter = FindObjectsOfTypeAll<Probe>().size();
  }
};

TEST(SingletonQuit, ReadingWhileTheWorldShutsDownCreatesNothing) {
  {
    World world;
    Probe::instance();  // made first, so destroyed first
    GameObject::Create("reader")->AddComponent<QuitReader>();
    world.Frame();
  }
  EXPECT_FALSE(QuitReader::found);
  EXPECT_EQ(QuitReader::probesAfter, 0u);
}

TEST(SingletonIsolation, AFreshWorldIsNotBoundByTheLastOnesDestruction) {
  {
    World first;
    Destroy(Probe::instance()->gameObject());  // at time 0, frame 0
    EXPECT_EQ(Probe::instance(), nullptr);
  }
  World second;  // same time, same frame number, likely the same address
  Probe* fresh = Probe::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject()->name, "Probe");
}

TEST_F(SingletonTest, AnInactiveOrTemplateOnlyCopyIsClonedAndTheCloneRegistered) {
  struct Case {
    const char* what;
    std::function<GameObject*()> make;
  };
  const std::vector<Case> cases = {
      {"inactive scene object",
       [] {
         GameObject* o = GameObject::Create("stored");
         o->SetActive(false);  // before adding: its creation step waits for activation
         return o;
       }},
      {"template", [] { return GameObject::CreateTemplate("stored"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp cleared the count only once, and each case needs its own zero.
    Probe::awakeSingletons = 0;
    GameObject* original = c.make();
    // 7 differs from the default of 1, so finding it on the clone proves a copy and not a new
    // probe.
    original->AddComponent<Probe>()->power = 7;
    // Neither kind of original wakes its component, so nothing is registered yet and instance()
    // has to look for something to clone.
    EXPECT_EQ(Probe::awakeSingletons, 0);

    Probe* clone = Probe::instance();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->gameObject(), original);
    EXPECT_EQ(clone->power, 7);
    EXPECT_TRUE(clone->gameObject()->isPersistent());
    EXPECT_FALSE(clone->gameObject()->isTemplate());
    EXPECT_EQ(Probe::instance(), clone);
    // The copy keeps the original's switch: an inactive copy runs its
    // creation step, and with it AwakeSingleton, once it is activated.
    EXPECT_EQ(clone->gameObject()->activeSelf(), original->activeSelf());
    clone->gameObject()->SetActive(true);
    EXPECT_EQ(Probe::awakeSingletons, 1);
    EXPECT_EQ(Probe::instance(), clone);

    // Clone and original must both go, or the next case could find a leftover. The frame after
    // them lifts the "destroyed this frame" rule.
    Destroy(clone->gameObject());
    Destroy(original);
    world.Frame();
  }
}

TEST_F(SingletonTest, SingletonsSurviveASceneLoadThatDropsTheirSecondCopy) {
  // The persistent probe is registered before this scene is built, so the scene's own copy is the
  // duplicate and is the one to go.
  SceneManager::RegisterScene("Next", [] { GameObject::Create("scene copy")->AddComponent<Probe>(); });
  Probe* probe = Probe::instance();
  HelperMono* helper = HelperMono::instance();
  world.Frame();
  SceneManager::LoadScene("Next");
  world.Frame();
  EXPECT_EQ(Probe::instance(), probe);
  EXPECT_EQ(HelperMono::instance(), helper);
  EXPECT_EQ(GameObject::Find("scene copy"), nullptr);
  EXPECT_EQ(FindObjectsOfTypeAll<Probe>().size(), 1u);
  EXPECT_EQ(Probe::awakeSingletons, 1);
}

}  // namespace
