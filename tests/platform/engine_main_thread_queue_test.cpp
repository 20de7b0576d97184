// Work handed to the main thread: order, re-entrance, errors, frame stage.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/world.h"

namespace {

// The two threads may interleave in whatever way they like; order is checked only within each
// thread, with values below 1000 from a and 1000 to 1199 from b. The loop counter is captured by
// value because the work runs long after the iteration that posted it.
TEST(MainThreadQueue, WorkFromTwoThreadsRunsOnTheNextFrameInTheOrderEachPostedIt) {
  World world;
  std::vector<int> ran;
  auto queue = world.mainThreadQueue();
  std::thread a([&] { for (int i = 0; i < 100; ++i) queue->Post([&ran, i] { ran.push_back(i); }); });
  std::thread b([&] { for (int i = 0; i < 100; ++i) queue->Post([&ran, i] { ran.push_back(1000 + i); }); });
  a.join();
  b.join();
  EXPECT_TRUE(ran.empty());  // nothing runs off the main thread
  world.Frame();
  ASSERT_EQ(ran.size(), 200u);
  // Each marker starts one below its thread's first value, so 0 passes against -1 and 1000 against
  // 999.
  int lastA = -1, lastB = 999;
  for (int v : ran) {
    int& last = v < 1000 ? lastA : lastB;
    EXPECT_GT(v, last);
    last = v;
  }
  EXPECT_EQ(queue->size(), 0u);
}

TEST(MainThreadQueue, WorkPostedByADrainRunsInTheSameDrain) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    // The nested item joins behind the one already waiting, which is why 3 comes after 2.
    queue.Post([&] { ran.push_back(3); });
  });
  queue.Post([&] { ran.push_back(2); });
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, WorkThatThrowsStopsTheDrainAndTheRestWaitsForTheNext) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([] { throw std::runtime_error("bad work"); });
  queue.Post([&] { ran.push_back(3); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  // The throwing item has already left the queue, so only the push of 3 is counted and the second
  // drain doesn't throw again.
  EXPECT_EQ(queue.size(), 1u);
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

struct StartRecorder : Behaviour<StartRecorder> {
  std::vector<int>* ran = nullptr;
  void Start() override { ran->push_back(2); }
};

TEST(MainThreadQueue, PostedWorkRunsBeforeTheFramesStartStage) {
  World world;
  std::vector<int> ran;
  auto* object = GameObject::Create("recorder");
  // Start dereferences this pointer unchecked, so it must be set before the frame runs.
  object->AddComponent<StartRecorder>()->ran = &ran;
  world.mainThreadQueue()->Post([&] { ran.push_back(1); });
  world.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
