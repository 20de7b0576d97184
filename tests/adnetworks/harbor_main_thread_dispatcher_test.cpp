// The main-thread dispatcher: work queued from other threads runs in the
// next frame on the main thread, in the order queued; work queued by work
// runs in the same drain; two threads queueing at once lose nothing.
#include "adnetworks/harbor_main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

using AdNetworks::HarborMainThreadDispatcher;

// Puts a dispatcher into a World and treats the test's own thread as the main thread. Tests queue
// work with Enqueue, from this thread or others, and the queue is drained inside world.RunFrames,
// so nothing has run until a frame does. The recorded results are touched only by queued work and
// by the test itself, both on the main thread, and so need no lock.
class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() {
    dispatcher = GameObject::Create("Dispatcher")->AddComponent<HarborMainThreadDispatcher>();
  }

  World world;
  HarborMainThreadDispatcher* dispatcher = nullptr;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(DispatcherTest, WorkFromAnotherThreadRunsNextFrameOnTheMainThreadInOrder) {
  std::vector<int> ran;
  bool allOnMain = true;
  std::thread worker([&] {
    // Each action takes its number by value, since the loop variable is gone by the time the frame
    // runs it.
    for (int i = 0; i < 2; ++i)
      dispatcher->Enqueue([&, i] {
        ran.push_back(i);
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
      });
  });
  // Joining first means both actions are queued before the check, so the empty list shows that
  // Enqueue does not run them on the worker.
  worker.join();
  EXPECT_TRUE(ran.empty());
  world.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(DispatcherTest, WorkQueuedByWorkRunsInTheSameDrain) {
  std::vector<std::string> ran;
  dispatcher->Enqueue([&] {
    ran.push_back("outer");
    // Queued while the dispatcher is draining, so Enqueue must be callable from inside a running
    // action.
    dispatcher->Enqueue([&] { ran.push_back("inner"); });
  });
  world.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DispatcherTest, TwoThreadsQueueingAtOnceLoseNothingAndKeepEachOnesOrder) {
  constexpr int kEach = 500;
  std::vector<int> ran;
  auto produce = [&](int base) {
    for (int i = 0; i < kEach; ++i) dispatcher->Enqueue([&ran, base, i] { ran.push_back(base + i); });
  };
  // The bases keep the two ranges apart, 0 to 499 and 10000 to 10499, so a value tells which
  // thread queued it.
  std::thread first(produce, 0);
  std::thread second(produce, 10000);
  // The main thread drains while the two still queue.
  while (ran.size() < 2 * kEach) world.RunFrames(1);
  first.join();
  second.join();
  ASSERT_EQ(ran.size(), 2u * kEach);
  // Only the order within each thread is fixed. A run of 0, 10000, 10001, 1 passes, while 1 before
  // 0 fails.
  int nextFirst = 0, nextSecond = 10000;
  for (int value : ran) {
    if (value < 10000)
      EXPECT_EQ(value, nextFirst++);
    else
      EXPECT_EQ(value, nextSecond++);
  }
}

TEST_F(DispatcherTest, AFailingActionIsLoggedAndTheRestStillRun) {
  std::vector<int> ran;
  dispatcher->Enqueue([&] { ran.push_back(1); });
  // The exception must be caught around each single action: it may neither leave the frame nor
  // take the third action with it.
  dispatcher->Enqueue([] { throw std::runtime_error("broken"); });
  dispatcher->Enqueue([&] { ran.push_back(3); });
  world.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(DispatcherTest, TheFirstDispatcherIsRegisteredAndInstanceFailsWithoutOne) {
  EXPECT_TRUE(HarborMainThreadDispatcher::Exists());
  EXPECT_EQ(HarborMainThreadDispatcher::Instance(), dispatcher);
  Destroy(dispatcher->gameObject());
  // The destroyed object is gone only once a frame has run. After that, Instance throws instead of
  // returning null.
  world.RunFrames(1);
  EXPECT_FALSE(HarborMainThreadDispatcher::Exists());
  EXPECT_THROW(HarborMainThreadDispatcher::Instance(), std::logic_error);
}

}  // namespace
