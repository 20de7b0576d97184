// Scene objects: deferred destruction seen through Ref, cloning with
// re-aimed references, templates, scenes and persistence, lookups.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

// Holds one of each shape of reference that cloning has to handle: to an object, to a component,
// and inside a vector. The awakes count shows whether an object was woken, and how often.
class Counter : public Behaviour<Counter> {
 public:
  int value = 0;
  int awakes = 0;
  Ref<GameObject> buddy;
  Ref<Counter> childCounter;
  std::vector<Ref<Transform>> marks;
  void Awake() override { ++awakes; }
};

// Destroys its target from inside a frame and notes at once whether the Ref still reads as alive,
// which a test couldn't see from outside after the frame has ended.
class DestroyOnUpdate : public Behaviour<DestroyOnUpdate> {
 public:
  Ref<GameObject> target;
  bool seenAliveAfterDestroy = false;
  void Update() override {
    // Once the target is gone the Ref reads as none, so later updates leave the recorded flag as
    // it was.
    if (!target) return;
    Destroy(target.get());
    seenAliveAfterDestroy = static_cast<bool>(target);
  }
};

TEST(Destruction, TakesEffectAtTheEndOfTheFrameWithTheChildren) {
  // GameObject::Create takes no world argument, so the World is built before the first object.
  World world;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Ref<GameObject> parentRef = parent;
  Ref<GameObject> childRef = child;
  Ref<Counter> componentRef = child->AddComponent<Counter>();

  auto* killer = GameObject::Create("killer")->AddComponent<DestroyOnUpdate>();
  // Only the parent is named here; the child and its component have to go through the hierarchy.
  killer->target = parent;
  world.Frame();

  EXPECT_TRUE(killer->seenAliveAfterDestroy);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST(Destruction, DestroyingTwiceIsHarmless) {
  World world;
  GameObject* object = GameObject::Create("o");
  Ref<GameObject> ref = object;
  class DoubleDestroy : public Behaviour<DoubleDestroy> {
   public:
    // Both calls fall in one Update, so the second meets an object that is already queued but not
    // yet freed.
    void Update() override {
      Destroy(gameObject());
      Destroy(gameObject());
    }
  };
  object->AddComponent<DoubleDestroy>();
  // The first frame queues and removes the object; the second shows that the doubled request
  // leaves nothing behind to act on later.
  world.RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Destruction, AnObjectDestroyingItselfWhileWakingBetweenFramesGoesAfterTheCallReturns) {
  World world;
  class SelfDestroyer : public Behaviour<SelfDestroyer> {
   public:
    void Awake() override { Destroy(gameObject()); }
  };
  GameObject* object = GameObject::Create("doomed");
  // Everything to be checked is held through Refs, because the raw object pointer is dangling once
  // the second AddComponent returns.
  Ref<GameObject> ref = object;
  Ref<Counter> second = object->AddComponent<Counter>();
  object->AddComponent<SelfDestroyer>();  // the engine is still walking the object here
  EXPECT_FALSE(ref);
  EXPECT_FALSE(second);
  EXPECT_NE(World::Current().serial(), 0u);
}

TEST(Destruction, OneComponentCanBeRemovedAlone) {
  World world;
  GameObject* object = GameObject::Create("o");
  Ref<Counter> counter = object->AddComponent<Counter>();
  // Between frames there is no frame end to wait for, so the component is gone when this call
  // returns and the Ref reads as none without a Frame.
  Destroy(counter.get());
  EXPECT_FALSE(counter);
  EXPECT_EQ(object->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(GameObject::Find("o"), object);
}

TEST(Instantiate, CopiesFieldsRunsAwakeAndReaimsInternalRefs) {
  World world;
  GameObject* original = GameObject::CreateTemplate("ball");
  GameObject* trail = GameObject::Create("trail");
  // The trail is created as an ordinary object and joins the template here. That has to come
  // before its Counter is added below, or the Counter would wake and the template would no longer
  // be asleep throughout.
  trail->transform()->SetParent(original->transform());
  trail->transform()->localPosition = {0, -0.5f, 0};
  GameObject* outside = GameObject::Create("outside");

  auto* counter = original->AddComponent<Counter>();
  counter->value = 7;
  counter->buddy = outside;  // outside the hierarchy: kept as is
  counter->childCounter = trail->AddComponent<Counter>();
  // One mark lies inside the hierarchy and one outside, so re-aiming must be decided for each
  // element and not for the vector as a whole.
  counter->marks = {trail->transform(), outside->transform()};
  EXPECT_EQ(counter->awakes, 0);  // templates do not wake

  // The given position is the copy root's. The trail keeps its local offset of -0.5 below it,
  // which gives the y checked further down: 2 - 0.5 = 1.5.
  GameObject* copy = Instantiate(original, Vector3{1, 2, 0});
  auto* copied = copy->GetComponent<Counter>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->awakes, 1);
  EXPECT_EQ(copied->buddy.get(), outside);
  GameObject* copiedTrail = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copied->childCounter.get(), copiedTrail->GetComponent<Counter>());
  EXPECT_EQ(copied->childCounter->awakes, 1);
  EXPECT_EQ(copied->marks[0].get(), copiedTrail->transform());
  EXPECT_EQ(copied->marks[1].get(), outside->transform());
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FLOAT_EQ(copiedTrail->transform()->position().y, 1.5f);
  // The template itself is untouched and still asleep.
  EXPECT_EQ(counter->awakes, 0);
  // Re-aiming must write to the copy's fields alone; the template's own reference still names its
  // own trail.
  EXPECT_EQ(counter->childCounter->gameObject(), trail);
}

TEST(Instantiate, UnderAParentKeepsLocalValues) {
  World world;
  GameObject* root = GameObject::Create("root");
  root->transform()->localPosition = {0, 8, 0};
  root->transform()->localScale = {2, 2, 2};
  GameObject* block = GameObject::CreateTemplate("block");
  block->transform()->localPosition = {1, 0, 0};
  // With only a parent given, the local position (1, 0) is kept and then read through the root: x
  // is 0 + 2 * 1 = 2 and y is 8 + 2 * 0 = 8.
  GameObject* copy = Instantiate(block, root->transform());
  EXPECT_EQ(copy->transform()->parent(), root->transform());
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 2.0f);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 8.0f);
}

TEST(Transforms, WorldValuesComeFromTheHierarchy) {
  World world;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  // Passing false keeps the local values as they are. The parent is still at its defaults here,
  // and its later changes carry the child along.
  child->transform()->SetParent(parent->transform(), false);
  parent->transform()->localPosition = {1, 1, 0};
  parent->transform()->localRotation = 90;
  parent->transform()->localScale = {2, 2, 1};
  child->transform()->localPosition = {1, 0, 0};
  // The local point (1, 0) is scaled to (2, 0), turned 90 degrees to (0, 2), then moved by (1, 1)
  // to (1, 3).
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 3.0f, 1e-5f);
  EXPECT_NEAR(child->transform()->lossyScale().x, 2.0f, 1e-5f);
  // Re-parenting keeps the world position by default.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->position().y, 3.0f, 1e-5f);
  // With no parent left to supply the factor of 2, the child's own scale has to take it over for
  // its size to stay the same.
  EXPECT_NEAR(child->transform()->localScale.x, 2.0f, 1e-5f);
  // A parent inside the subtree is refused.
  child->transform()->SetParent(parent->transform());
  // The child has just been put back under this parent, so accepting the call would close a loop
  // in the hierarchy. SetParent reports the refusal by returning false and doesn't throw.
  EXPECT_FALSE(parent->transform()->SetParent(child->transform()));
}

TEST(Scenes, PersistentObjectsSurviveALoadAndTheOthersDoNot) {
  World world;
  int built = 0;
  SceneManager::RegisterScene("main", [&] {
    ++built;
    GameObject::Create("scenery");
  });
  // Outside a frame the load is done before the call returns, which is why the scenery can be
  // looked up a few lines below without running a frame.
  SceneManager::LoadScene("main");
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef = keeper;
  Ref<GameObject> scenery = GameObject::Find("scenery");
  // The template is never marked as persistent, yet it is expected to outlive the load as well.
  GameObject* templ = GameObject::CreateTemplate("template");
  Ref<GameObject> templRef = templ;
  std::vector<std::string> loaded;
  // Added after the first load, so this listener hears only the second: one name is recorded
  // although the builder ran twice.
  SceneManager::sceneLoaded().Add([&](const std::string& name) { loaded.push_back(name); });

  class Loader : public Behaviour<Loader> {
   public:
    void Update() override {
      // The count is 2 in the second frame, so the first one passes with no load. The component
      // sits on the persistent keeper.
      if (Time::frameCount() == 2) SceneManager::LoadScene("main");
    }
  };
  keeper->AddComponent<Loader>();
  world.Frame();
  EXPECT_TRUE(scenery);
  world.Frame();  // the load happens at the end of this frame
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(templRef);
  EXPECT_FALSE(scenery);
  EXPECT_NE(GameObject::Find("scenery"), nullptr);  // built again
  EXPECT_EQ(built, 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"main"}));
}

TEST(Lookups, ByTypeNameAndTagRespectActivityAndTemplates) {
  World world;
  GameObject* active = GameObject::Create("active");
  active->tag = "Block";
  active->AddComponent<Counter>()->value = 1;
  GameObject* sleeping = GameObject::Create("sleeping");
  sleeping->AddComponent<Counter>()->value = 2;
  sleeping->SetActive(false);
  GameObject::CreateTemplate("template")->AddComponent<Counter>()->value = 3;

  EXPECT_EQ(FindObjectOfType<Counter>()->value, 1);
  EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);
  // Passing true adds the inactive object but still leaves templates out, giving 2; only
  // FindObjectsOfTypeAll reaches the template's Counter as well, giving 3.
  EXPECT_EQ(FindObjectsOfType<Counter>(true).size(), 2u);
  EXPECT_EQ(FindObjectsOfTypeAll<Counter>().size(), 3u);
  EXPECT_EQ(GameObject::Find("sleeping"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Block"), active);

  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(active->transform());
  child->AddComponent<Counter>()->value = 4;
  child->SetActive(false);
  // The search starts with the object itself, so its own Counter is the one found here; the
  // inactive child's is added only when true is passed.
  EXPECT_EQ(active->GetComponentsInChildren<Counter>().size(), 1u);
  EXPECT_EQ(active->GetComponentsInChildren<Counter>(true).size(), 2u);
}

class Receiver : public Behaviour<Receiver> {
 public:
  std::string got;
  void OnAnswer(const std::string& text) { got = text; }
};

TEST(Messages, DeliveredByObjectNameAndMethodName) {
  World world;
  // The method is registered under its text name before any message is sent, since SendMessage is
  // given nothing but strings.
  MessageRegistry::Register<Receiver>("OnAnswer", &Receiver::OnAnswer);
  auto* receiver = GameObject::Create("GDPR")->AddComponent<Receiver>();
  EXPECT_TRUE(SendMessage("GDPR", "OnAnswer", "yes"));
  EXPECT_EQ(receiver->got, "yes");
  LogCapture log;
  // A missing receiver is no exception: the call returns false and writes a warning, which the
  // capture created just before it picks up.
  EXPECT_FALSE(SendMessage("Nobody", "OnAnswer", "x"));
  EXPECT_TRUE(log.Contains("SendMessage OnAnswer to 'Nobody' has no receiver!"));
  // A disabled component still hears its messages; an inactive object doesn't.
  receiver->SetEnabled(false);
  EXPECT_TRUE(SendMessage("GDPR", "OnAnswer", "later"));
  EXPECT_EQ(receiver->got, "later");
  GameObject* gdpr = receiver->gameObject();
  gdpr->SetActive(false);
  // The method is still registered and the object is called directly, so its inactive state alone
  // is what turns the message away.
  EXPECT_FALSE(gdpr->SendMessage("OnAnswer", "never"));
  EXPECT_EQ(receiver->got, "later");
}

TEST(ResourcesByName, TemplatesAndTexts) {
  World world;
  GameObject* templ = GameObject::CreateTemplate("perfectWave0");
  Resources::Register("perfectWave0", templ);
  Resources::RegisterText("vpnList", "a\nb");
  EXPECT_EQ(Resources::Load("perfectWave0"), templ);
  // An unknown name gives null, so callers have to check before using the result.
  EXPECT_EQ(Resources::Load("perfectWave9"), nullptr);
  // LoadText returns a pointer; this assertion ends the test on null, so that the next line never
  // dereferences it.
  ASSERT_NE(Resources::LoadText("vpnList"), nullptr);
  EXPECT_EQ(*Resources::LoadText("vpnList"), "a\nb");
}

}  // namespace

namespace {

// A copy constructor that makes and drops temporary Refs, and assigns one.
class TemporaryRefs : public Behaviour<TemporaryRefs> {
 public:
  Ref<GameObject> target;
  Ref<GameObject> assigned;
  TemporaryRefs() = default;
  TemporaryRefs(const TemporaryRefs& other) : Behaviour(other), target(other.target) {
    // These eight Refs are copied while the clone is being made and are freed when the constructor
    // returns. If cloning still re-aimed them afterwards it would write to freed memory.
    std::vector<Ref<GameObject>> scratch(8, other.target);  // copied, then freed
    // This Ref starts out empty and gets its value by assignment, so cloning has to notice
    // assigned Refs as well as copy-constructed ones.
    assigned = other.assigned;
  }
};

TEST(Instantiate, RefsThatDieDuringTheCopyAreForgottenAndAssignedOnesReaimed) {
  World world;
  GameObject* original = GameObject::CreateTemplate("holder");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(original->transform());
  auto* refs = original->AddComponent<TemporaryRefs>();
  // Both fields name a child inside the template, so both must end up naming the copy's child,
  // whichever way the constructor filled them.
  refs->target = child;
  refs->assigned = child;
  GameObject* copy = Instantiate(original);
  auto* copied = copy->GetComponent<TemporaryRefs>();
  GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copied->target.get(), copiedChild);
  EXPECT_EQ(copied->assigned.get(), copiedChild);
}

}  // namespace

namespace {

// Counts Start calls, so that a missed start (0) and a repeated one (2 or more) both differ from
// the expected 1.
class StartCounter : public Behaviour<StartCounter> {
 public:
  int starts = 0;
  void Start() override { ++starts; }
};

// Only the copy's own fields are re-aimed: the engine's bookkeeping Refs that
// happen to be copied while a clone runs must keep naming the original.
TEST(Instantiate, ALiveOriginalThatHasNotStartedYetStillStarts) {
  World world;
  GameObject* original = GameObject::Create("original");
  auto* counter = original->AddComponent<StartCounter>();
  std::vector<StartCounter*> copies;
  // No frame has run yet, so the original is still waiting for its Start while each clone is made.
  // Passing a component clones its object and returns the matching component of the copy.
  for (int i = 0; i < 5; ++i) copies.push_back(Instantiate(counter));
  world.Frame();
  EXPECT_EQ(counter->starts, 1);
  for (StartCounter* copy : copies) EXPECT_EQ(copy->starts, 1);
}

class SelfDestroyingOnAwake : public Behaviour<SelfDestroyingOnAwake> {
 public:
  void Awake() override { Destroy(gameObject()); }
};

TEST(Instantiate, ACopyThatDestroysItselfInAwakeIsNoneBetweenFramesAndLivesOutTheFrameWithin) {
  World world;
  GameObject* original = GameObject::CreateTemplate("doomed");
  // The original is a template, so adding this component doesn't wake it; on a live object it
  // would destroy the object at once.
  original->AddComponent<SelfDestroyingOnAwake>();
  GameObject::Create("child")->transform()->SetParent(original->transform());
  // Awake runs inside Instantiate, and between frames the destruction is complete before that call
  // returns. The caller gets null and no dangling pointer, and the same holds for the component
  // form and for AddComponent below.
  EXPECT_EQ(Instantiate(original), nullptr);
  EXPECT_EQ(Instantiate(original->GetComponent<SelfDestroyingOnAwake>()), nullptr);
  EXPECT_EQ(GameObject::Create("o")->AddComponent<SelfDestroyingOnAwake>(), nullptr);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);

  class Spawner : public Behaviour<Spawner> {
   public:
    Ref<GameObject> original, copy;
    bool aliveInFrame = false;
    void Update() override {
      // Skips the update while a copy is alive or once the original has been cleared. The second
      // condition matters because the copy reads as none again after its frame.
      if (copy || !original) return;
      copy = Instantiate(original.get());
      // Within a frame the destruction is only queued, so the copy can still be used, and asking
      // it whether it is queued is valid until the frame ends.
      aliveInFrame = copy && copy->isDestroyQueued();
      original = nullptr;
    }
  };
  auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  spawner->original = original;
  world.Frame();
  EXPECT_TRUE(spawner->aliveInFrame);
  EXPECT_FALSE(spawner->copy);
}

TEST(Instantiate, ACopyOfAChildStartsWhereTheChildIsInTheWorld) {
  World world;
  GameObject* holder = GameObject::CreateTemplate("holder");
  holder->transform()->localPosition = {10, 0, 0};
  holder->transform()->localRotation = 90;
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(holder->transform(), false);
  child->transform()->localPosition = {1, 0, 0};
  child->transform()->localScale = {2, 3, 1};
  // With no parent or position given, the copy becomes a root placed where the child stands in the
  // world. The child's (1, 0) turned 90 degrees is (0, 1), plus the holder's (10, 0) gives (10,
  // 1).
  GameObject* copy = Instantiate(child);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_NEAR(copy->transform()->position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(copy->transform()->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(copy->transform()->rotation(), 90.0f, 1e-5f);
  EXPECT_EQ(copy->transform()->localScale, (Vector3{2, 3, 1}));
  // Under a parent with the world position kept, and with local values kept.
  GameObject* other = GameObject::Create("other");
  other->transform()->localPosition = {0, 5, 0};
  // The last argument chooses what is kept: true holds the world position (10, 1) under the new
  // parent, while false reads the local (1, 0) from the parent at (0, 5), giving (1, 5).
  GameObject* kept = Instantiate(child, other->transform(), true);
  EXPECT_NEAR(kept->transform()->position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(kept->transform()->position().y, 1.0f, 1e-5f);
  GameObject* local = Instantiate(child, other->transform(), false);
  EXPECT_NEAR(local->transform()->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(local->transform()->position().y, 5.0f, 1e-5f);
}

}  // namespace

namespace {

// Writes down each scene name it is told of, and can run a hook while it wakes, which lets a test
// make requests from the middle of a scene's construction.
class SceneProbe : public Behaviour<SceneProbe> {
 public:
  explicit SceneProbe(std::vector<std::string>* heard_, std::function<void()> onAwake_ = nullptr)
      : heard(heard_), onAwake(std::move(onAwake_)) {}
  // The list is borrowed from the test and used without a null check, so it has to stay alive for
  // as long as scenes may still be loaded.
  std::vector<std::string>* heard;
  std::function<void()> onAwake;
  void Awake() override {
    // The hook is empty by default, and calling an empty std::function throws, hence the check.
    if (onAwake) onAwake();
  }
  void OnSceneLoaded(const std::string& name) override { heard->push_back(name); }
};

TEST(Scenes, TheLastLoadAskedForInAFrameIsTheOneLoadedOnce) {
  World world;
  std::vector<std::string> built, heard;
  for (const char* name : {"menu", "main"})
    SceneManager::RegisterScene(name, [&built, name] { built.push_back(name); });
  class TwoLoads : public Behaviour<TwoLoads> {
   public:
    void Update() override {
      // Requests are made in the first of the two frames only. The second frame then shows that
      // the replaced request for the menu isn't kept and carried out later.
      if (Time::frameCount() != 1) return;
      SceneManager::LoadScene("menu");
      SceneManager::LoadScene("main");
    }
  };
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  keeper->AddComponent<TwoLoads>();
  SceneManager::sceneLoaded().Add([&](const std::string& name) { heard.push_back(name); });
  world.RunFrames(2);
  EXPECT_EQ(built, (std::vector<std::string>{"main"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"main"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "main");
}

TEST(Scenes, ALoadAskedForWhileLoadingComesAfterAndEveryoneHearsTheRightName) {
  World world;
  std::vector<std::string> heard;
  // The builder wakes a probe that asks for another scene in the middle of this load. That request
  // must wait, or the splash would be replaced before its own listeners had heard of it.
  SceneManager::RegisterScene("splash", [&] {
    // Asked for while the splash is still being built (between frames).
    GameObject::Create("splash")->AddComponent<SceneProbe>(&heard, [] { SceneManager::LoadScene("main"); });
  });
  SceneManager::RegisterScene("main", [&] { GameObject::Create("main")->AddComponent<SceneProbe>(&heard); });
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  keeper->AddComponent<SceneProbe>(&heard);
  SceneManager::sceneLoaded().Add([&](const std::string& name) {
    heard.push_back("event:" + name);
    // This asks for a load while main is still being announced, so it too is put off. The log is
    // therefore clean after the first frame and holds the error after the second.
    if (name == "main") SceneManager::LoadScene("splash-again");  // not registered: logged, nothing lost
  });
  // It runs after the listener above has already asked for another scene, and must still be given
  // the name of the one just loaded.
  SceneManager::sceneLoaded().Add([&](const std::string& name) { heard.push_back("later:" + name); });
  LogCapture log;
  SceneManager::LoadScene("splash");
  EXPECT_EQ(SceneManager::activeSceneName(), "splash");
  EXPECT_NE(GameObject::Find("splash"), nullptr);
  world.Frame();  // the load asked for during the splash's load, at the end of the next frame
  EXPECT_EQ(SceneManager::activeSceneName(), "main");
  EXPECT_EQ(GameObject::Find("splash"), nullptr);
  EXPECT_NE(GameObject::Find("main"), nullptr);
  EXPECT_FALSE(log.ContainsPart("splash-again"));
  world.Frame();
  EXPECT_TRUE(log.Contains("Scene 'splash-again' couldn't be loaded because it has not been registered"));
  // Each load gives two plain names, one from the keeper's probe and one from the new scene's own,
  // then the two listeners in the order they were added. The failed load adds nothing.
  std::vector<std::string> expected = {"splash", "splash", "event:splash", "later:splash",
                                       "main",   "main",   "event:main",   "later:main"};
  EXPECT_EQ(heard, expected);
}

}  // namespace

namespace {

// A failure is reported at the checks in this helper and not at the caller, so a loop that uses it
// needs a trace to tell its rounds apart.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transforms, PointsThroughATurnedAndUnevenlyScaledHierarchy) {
  World world;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  parent->transform()->localPosition = {1, 2, 0};
  parent->transform()->localRotation = 90;
  parent->transform()->localScale = {2, 1, 1};
  // Seen from the world, (1, 1) is scaled to (2, 1), turned to (-1, 2) and moved by (1, 2), which
  // ends at (0, 4).
  child->transform()->localPosition = {1, 1, 0};
  child->transform()->localRotation = -30;
  child->transform()->localScale = {1, 3, 1};
  // The child's own x axis first scales by the parent's x (2), then turns 90°.
  ExpectNear(child->transform()->position(), {0, 4, 0});
  ExpectNear(parent->transform()->TransformPoint({1, 0, 0}), {1, 4, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({1, 4, 0}), {1, 0, 0});
  // The child's turn of -30 degrees inside an uneven scale skews its space, so a single rotation
  // and scale can't describe it. The round trip holds only if the inverse undoes both levels in
  // the reverse order.
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 5, 0}}) {
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint(p)), p);
  }
}

TEST(Transforms, UnderACollapsedParentTheAxisThatIsLeftStillCounts) {
  World world;
  GameObject* parent = GameObject::Create("p");
  parent->transform()->localPosition = {1, 1, 0};
  parent->transform()->localScale = {0, 2, 1};  // squashed flat, as at the end of a pop
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  // Less the parent's position, (5, 3) is (4, 2). The y axis divides back to 2 / 2 = 1, while x
  // has a scale of 0 and is answered with 0 where a division would give infinity.
  ExpectNear(parent->transform()->InverseTransformPoint({5, 3, 0}), {0, 1, 0});
  // No local x can move the child away from the parent's x of 1, but a local y of 1 still reaches
  // 1 + 2 * 1 = 3.
  child->transform()->SetPosition({5, 3, 0});
  ExpectNear(child->transform()->position(), {1, 3, 0});  // as near as the parent allows
  parent->transform()->localScale = {0, 0, 1};
  ExpectNear(parent->transform()->InverseTransformPoint({5, 3, 0}), {0, 0, 0});
}

TEST(Transforms, ReparentingKeepsTheWorldPlacementUnderATurnedUnevenParent) {
  World world;
  GameObject* parent = GameObject::Create("p");
  parent->transform()->localPosition = {1, 2, 0};
  parent->transform()->localRotation = 90;
  parent->transform()->localScale = {2, 1, 1};
  struct Case {
    float rotation;
    Vector3 scale;
  };
  // The rotations are all multiples of 90 degrees, so the child's axes stay lined up with the
  // parent's and the placement can be kept exactly. At 0 degrees the child's y lies along the
  // parent's doubled x, so its local scale there becomes 0.5.
  for (Case c : {Case{0, {1, 1, 1}}, Case{90, {1, 2, 1}}, Case{180, {3, 1, 1}}, Case{-90, {0.5f, 4, 1}}}) {
    SCOPED_TRACE(c.rotation);
    GameObject* child = GameObject::Create("c");
    child->transform()->localPosition = {3, 4, 0};
    child->transform()->localRotation = c.rotation;
    child->transform()->localScale = c.scale;
    // The origin and the tips of the two axes together pin down position, rotation and scale in
    // the plane, so three points are enough to compare.
    const Vector3 probes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<Vector3> before;
    for (Vector3 p : probes) before.push_back(child->transform()->TransformPoint(p));
    child->transform()->SetParent(parent->transform(), true);
    for (size_t i = 0; i < before.size(); ++i)
      ExpectNear(child->transform()->TransformPoint(probes[i]), before[i]);
    // Going back to the root must restore the world placement too, and the original scale with it,
    // so nothing may be lost on the way in.
    child->transform()->SetParent(nullptr, true);
    for (size_t i = 0; i < before.size(); ++i)
      ExpectNear(child->transform()->TransformPoint(probes[i]), before[i]);
    ExpectNear(child->transform()->localScale, c.scale);
  }
}

TEST(Templates, AnObjectTakesTheTemplateStateOfItsNewParent) {
  World world;
  GameObject* templ = GameObject::CreateTemplate("template");
  GameObject* part = GameObject::Create("part");
  part->transform()->SetParent(templ->transform());
  // Added once the part already belongs to the template, so this Counter hasn't woken yet. The one
  // added to the live object below wakes straight away.
  auto* partCounter = part->AddComponent<Counter>();
  GameObject* scene = GameObject::Create("scene");
  GameObject* live = GameObject::Create("live");
  auto* liveCounter = live->AddComponent<Counter>();

  // Into a template: asleep and out of the lookups, like the template.
  live->transform()->SetParent(templ->transform());
  EXPECT_TRUE(live->isTemplate());
  EXPECT_FALSE(live->activeInHierarchy());
  EXPECT_EQ(FindObjectsOfType<Counter>(true).size(), 0u);
  // A copy of the template copies it too, awake.
  GameObject* copy = Instantiate(templ);
  // One Counter comes from the part and one from the object just moved in; inactive ones aren't
  // counted here, so both must be awake.
  EXPECT_EQ(copy->GetComponentsInChildren<Counter>().size(), 2u);

  // Taken out to the root it keeps its state: a template root.
  live->transform()->SetParent(nullptr);
  EXPECT_TRUE(live->isTemplate());
  // Out into the scene: awake once, active, found.
  part->transform()->SetParent(scene->transform());
  live->transform()->SetParent(scene->transform());
  EXPECT_FALSE(part->isTemplate());
  EXPECT_TRUE(part->activeInHierarchy());
  // For the part this is the first wake. The other Counter woke before it entered the template, so
  // its count must stay at 1 and not rise to 2.
  EXPECT_EQ(partCounter->awakes, 1);
  EXPECT_EQ(liveCounter->awakes, 1);
  EXPECT_EQ(templ->transform()->childCount(), 0);
  world.Frame();
  // The part and the live object bring one Counter each, and the copy of the template brings two
  // more.
  EXPECT_EQ(FindObjectsOfType<Counter>().size(), 4u);
}

}  // namespace

namespace {

TEST(Refs, AFreedObjectsSlotTakenByANewOneStillReadsAsNone) {
  World world;
  GameObject* first = GameObject::Create("first");
  Ref<GameObject> old = first;
  Ref<Transform> oldTransform = first->transform();
  Ref<Counter> oldCounter = first->AddComponent<Counter>();
  // The id is read while the object exists, since the raw pointer can't be used after the Destroy
  // below.
  const ObjectId oldId = first->id();
  Destroy(first);
  // The new object may live at the same address and in the same slot.
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Counter>();
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldTransform);
  EXPECT_FALSE(oldCounter);
  EXPECT_FALSE(Object::IsAlive(oldId));
  EXPECT_NE(second->id(), oldId);
  Ref<GameObject> fresh = second;
  EXPECT_TRUE(fresh);
  // Sharing an address or slot isn't enough to be equal: the Refs must name the same object, and
  // the old one now compares equal to null.
  EXPECT_FALSE(old == fresh);
  EXPECT_TRUE(old == nullptr);
}

TEST(Lookups, FindObjectOfTypeGoesByCreationOrder) {
  World world;
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Counter>()->value = 1;
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Counter>()->value = 2;
  // The copy is made from the oldest object but is itself the newest, so its Counter is listed
  // last, after b's.
  GameObject* copy = Instantiate(a);
  copy->GetComponent<Counter>()->value = 3;
  auto values = [] {
    std::vector<int> v;
    for (Counter* c : FindObjectsOfType<Counter>()) v.push_back(c->value);
    return v;
  };
  EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));
  class Remover : public Behaviour<Remover> {
   public:
    Ref<GameObject> target;
    int foundDuring = 0;
    void Update() override {
      if (!target) return;
      Destroy(target.get());
      // The oldest Counter is still the one found, so this records 1; after the frame the same
      // lookup moves on to b's and gives 2.
      foundDuring = FindObjectOfType<Counter>()->value;  // still there until the end of the frame
      target = nullptr;
    }
  };
  auto* remover = GameObject::Create("remover")->AddComponent<Remover>();
  remover->target = a;
  world.Frame();
  EXPECT_EQ(remover->foundDuring, 1);
  EXPECT_EQ(FindObjectOfType<Counter>()->value, 2);
  EXPECT_EQ(values(), (std::vector<int>{2, 3}));
}

}  // namespace

namespace {

TEST(Scenes, WhatTheOldSceneLeavesBehindWhileUnloadingGoesWithIt) {
  World world;
  class LeavesEffect : public Behaviour<LeavesEffect> {
   public:
    // Creates a new object while the old scene is being taken down, so unloading can't rely on a
    // list of objects made before it began.
    void OnDestroy() override { GameObject::Create("effect"); }
  };
  SceneManager::RegisterScene("level", [] { GameObject::Create("block")->AddComponent<LeavesEffect>(); });
  SceneManager::LoadScene("level");
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // Unloading the first block leaves an effect behind, which must be gone before the new scene is
  // done. What remains is the keeper, then the second block.
  SceneManager::LoadScene("level");
  std::vector<std::string> names;
  // Entries in this list can be empty, so each is tested before its name is read.
  for (const auto& o : world.allObjects())
    if (o) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"keeper", "block"}));
}

}  // namespace

namespace {

TEST(Scenes, ABuilderErrorInALoadThatWaitedForAnEngineCallReachesItsCaller) {
  World world;
  SceneManager::RegisterScene("broken", [] { throw std::runtime_error("bad scene data"); });
  SceneManager::RegisterScene("fine", [] { GameObject::Create("fine"); });
  class AsksOnAwake : public Behaviour<AsksOnAwake> {
   public:
    void Awake() override { SceneManager::LoadScene("broken"); }
  };
  GameObject* object = GameObject::Create("asker");
  // Adding the component wakes it, and the load it asks for waits until the engine is done with
  // this call. The builder then runs inside AddComponent, so its exception comes out here and not
  // from LoadScene.
  EXPECT_THROW(object->AddComponent<AsksOnAwake>(), std::runtime_error);
  // A failed load must not leave the manager believing that one is still under way, or this
  // request would be put off and the object never built.
  SceneManager::LoadScene("fine");
  EXPECT_NE(GameObject::Find("fine"), nullptr);
}

}  // namespace
