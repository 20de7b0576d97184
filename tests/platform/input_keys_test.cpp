// Keys: a press is seen down on exactly one frame, held until released.
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace {

TEST(Keys, DownOnOneFrameHeldUntilUp) {
  World world;
  InputSystem& input = world.AddSystem<InputSystem>();
  input.QueueKey("delete", true);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown("delete"));
  EXPECT_TRUE(Input::GetKey("delete"));
  EXPECT_FALSE(Input::GetKeyDown("p"));
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown("delete"));
  EXPECT_TRUE(Input::GetKey("delete"));
  input.QueueKey("delete", false);
  input.QueueKey("delete", false);  // a second release changes nothing
  world.Frame();
  EXPECT_FALSE(Input::GetKey("delete"));
}

TEST(Keys, NoInputSystemMeansNoKeys) {
  World world;
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown("delete"));
}

}  // namespace
