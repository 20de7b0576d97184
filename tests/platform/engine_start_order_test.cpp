// Start comes once, in the order the components woke, also for those that
// could not start at first (disabled, or their object deactivated) and are
// enabled later — even by another component's Start in the same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

std::vector<std::string> starts;

class Starter : public Behaviour<Starter> {
 public:
  std::string label;
  std::vector<Ref<Component>> enableOnStart;
  void Start() override {
    starts.push_back(label + "@" + std::to_string(Time::frameCount()));
    for (Ref<Component>& c : enableOnStart)
      if (c) c->SetEnabled(true);
  }
};

Starter* Add(GameObject* object, const std::string& label) {
  Starter* s = object->AddComponent<Starter>();
  s->label = label;
  return s;
}

TEST(StartOrder, ASleeperStartsInItsWakingPlaceOnceItsObjectIsBack) {
  World world;
  starts.clear();
  GameObject* first = GameObject::Create("first");
  Add(first, "A");
  GameObject* second = GameObject::Create("second");
  Add(second, "B");
  first->SetActive(false);  // awake, not started
  world.Frame();
  world.Frame();
  GameObject* third = GameObject::Create("third");
  Add(third, "C");
  first->SetActive(true);  // back after C's object was made: A still woke first
  world.Frame();
  first->SetActive(false);
  first->SetActive(true);
  world.Frame();  // started once only
  EXPECT_EQ(starts, (std::vector<std::string>{"B@1", "A@3", "C@3"}));
}

TEST(StartOrder, AStartEnablingOthersStartsThoseWokenAfterItInTheSameFrame) {
  World world;
  starts.clear();
  GameObject* object = GameObject::Create("object");
  Starter* before = Add(object, "before");
  Starter* enabler = Add(object, "enabler");
  Starter* after = Add(object, "after");
  before->SetEnabled(false);
  after->SetEnabled(false);
  enabler->enableOnStart = {before, after};
  world.Frame();
  world.Frame();
  EXPECT_EQ(starts, (std::vector<std::string>{"enabler@1", "after@1", "before@2"}));
}

}  // namespace
