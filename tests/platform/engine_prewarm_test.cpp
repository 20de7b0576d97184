// Clones made ahead and freed at once (World::Prewarm): nothing of them may
// show in play — no hook, no random draw, no object left — and the clones
// made later from the same memory start as fresh copies of the template.
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace {

struct HookCounts {
  int awakes = 0;
  int enables = 0;
  int starts = 0;
  int destroys = 0;
};
HookCounts counts;

class Pulse : public Behaviour<Pulse> {
 public:
  int hits = 0;
  float colour = 0;
  Ref<GameObject> label;
  void Awake() override { ++counts.awakes; }
  void OnEnable() override { ++counts.enables; }
  void Start() override {
    ++counts.starts;
    colour = Random::Range(0.0f, 1.0f);
  }
  void OnDestroy() override { ++counts.destroys; }
};

class PrewarmsInStart : public Behaviour<PrewarmsInStart> {
 public:
  Ref<GameObject> original;
  void Start() override { World::Current().Prewarm(original.get(), 8); }
};

class CountsUpdates : public Behaviour<CountsUpdates> {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

GameObject* BlockTemplate() {
  GameObject* block = GameObject::CreateTemplate("Block");
  GameObject* label = GameObject::CreateTemplate("Label");
  label->transform()->SetParent(block->transform(), false);
  Pulse* pulse = block->AddComponent<Pulse>();
  pulse->label = label;
  return block;
}

size_t LiveObjects(const World& world) {
  size_t n = 0;
  for (const auto& object : world.allObjects()) n += object != nullptr;
  return n;
}

TEST(Prewarm, RunsNoHookDrawsNoNumberAndLeavesNothingBehind) {
  counts = {};
  World world(nullptr, 7);
  GameObject* original = BlockTemplate();
  const size_t before = LiveObjects(world);

  world.Prewarm(original, 50);
  world.Frame();

  EXPECT_EQ(counts.awakes + counts.enables + counts.starts + counts.destroys, 0);
  EXPECT_EQ(LiveObjects(world), before);
  EXPECT_EQ(FindObjectsOfType<Pulse>(true).size(), 0u);
  for (Component* c : world.allComponents()) EXPECT_NE(c, nullptr);
  // The game's generator is where it would be without the clones.
  EXPECT_EQ(world.random()(), std::mt19937(7)());
}

TEST(Prewarm, ClonesMadeLaterFromTheSameMemoryStartAfresh) {
  counts = {};
  World world(nullptr, 7);
  GameObject* original = BlockTemplate();
  world.Prewarm(original, 4);

  // A wave plays: its block is hit, then bursts.
  GameObject* first = Instantiate(original);
  world.Frame();
  first->GetComponent<Pulse>()->hits = 9;
  Destroy(first);
  world.Frame();

  // The next wave's block takes the freed memory and must not see the hits.
  GameObject* next = Instantiate(original);
  world.Frame();
  Pulse* pulse = next->GetComponent<Pulse>();
  EXPECT_EQ(pulse->hits, 0);
  ASSERT_TRUE(pulse->label);
  EXPECT_EQ(pulse->label->transform()->parent(), next->transform());
  EXPECT_EQ(counts.awakes, 2);
  EXPECT_EQ(counts.starts, 2);
  EXPECT_EQ(counts.destroys, 1);
}

TEST(Prewarm, FromAStartHookTheFrameGoesOnForEveryoneElse) {
  counts = {};
  World world;
  GameObject* original = BlockTemplate();
  GameObject* manager = GameObject::Create("manager");
  manager->AddComponent<PrewarmsInStart>()->original = original;
  auto* later = GameObject::Create("later")->AddComponent<CountsUpdates>();

  world.RunFrames(2);

  EXPECT_EQ(later->updates, 2);
  EXPECT_EQ(counts.awakes, 0);
  for (Component* c : world.allComponents()) EXPECT_NE(c, nullptr);
}

}  // namespace
