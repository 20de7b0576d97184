// Each frame stage calls only the components whose class has its hook; a
// hook still counts when it is private, inherited from an intermediate
// class or added by a class made outside Behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

std::vector<std::string> calls;

class UpdateOnly : public Behaviour<UpdateOnly> {
 public:
  void Update() override { calls.push_back("UpdateOnly.Update"); }
};

class PrivateLate : public Behaviour<PrivateLate> {
 private:
  void LateUpdate() override { calls.push_back("PrivateLate.LateUpdate"); }
};

class FixedBase : public Component {
 public:
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  std::string label = "FixedBase";
};

/// Gets FixedUpdate from its base without declaring one itself.
class InheritsFixed : public Behaviour<InheritsFixed, FixedBase> {
 public:
  InheritsFixed() { label = "InheritsFixed"; }
};

/// Not made through Behaviour: the engine cannot tell, so it calls every stage.
class HandMade : public Component {
 public:
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<HandMade>(*this); }
  void Update() override { calls.push_back("HandMade.Update"); }
};

TEST(FrameHooks, EachStageReachesTheComponentsThatHaveItsHook) {
  World world;
  calls.clear();
  GameObject* object = GameObject::Create("hooks");
  object->AddComponent<UpdateOnly>();
  object->AddComponent<PrivateLate>();
  object->AddComponent<InheritsFixed>();
  object->AddComponent<HandMade>();
  world.RunFrames(3);  // 1/60 s frames: the second fixed step falls in the second frame
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "UpdateOnly.Update"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrivateLate.LateUpdate"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "HandMade.Update"), 3);
  EXPECT_GE(std::count(calls.begin(), calls.end(), "InheritsFixed.FixedUpdate"), 1);

  // A copy keeps its hooks, and a destroyed original leaves the stages.
  GameObject* copy = Instantiate(object);
  copy->name = "copy";
  Destroy(object);
  world.Frame();
  calls.clear();
  world.Frame();
  std::erase(calls, "InheritsFixed.FixedUpdate");  // whether a fixed step fell in this frame
  EXPECT_EQ(calls, (std::vector<std::string>{"UpdateOnly.Update", "HandMade.Update", "PrivateLate.LateUpdate"}));
}

TEST(FrameHooks, TheMaskNamesOnlyWhatTheClassOverrides) {
  EXPECT_EQ(UpdateOnly().frameHooks(), Component::kUpdate);
  EXPECT_EQ(PrivateLate().frameHooks(), Component::kLateUpdate);
  EXPECT_EQ(InheritsFixed().frameHooks(), Component::kFixedUpdate);
  EXPECT_EQ(HandMade().frameHooks(), Component::kEveryFrameHook);
}

}  // namespace
