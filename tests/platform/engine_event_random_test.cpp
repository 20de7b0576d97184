// Multicast events changed while raised, and the ranges of the generator.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace {

TEST(Events, ListenersMayBeAddedAndRemovedWhileRaised) {
  Event<int> event;
  std::vector<int> heard;
  EventToken second = 0;
  EventToken first = event.Add([&](int v) {
    heard.push_back(v);
    event.Remove(second);               // removed before its turn: not called
    event.Add([&](int w) { heard.push_back(100 + w); });  // called from the next raise on
  });
  second = event.Add([&](int v) { heard.push_back(-v); });
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  event.Remove(first);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 102}));
  EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(RandomRanges, IntegerExcludesMaxFloatIncludesBothEnds) {
  World world(nullptr, 42);
  std::vector<int> seen(14, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(39, 53);
    ASSERT_GE(v, 39);
    ASSERT_LT(v, 53);
    ++seen[v - 39];
  }
  for (int count : seen) EXPECT_GT(count, 1000);
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 20000; ++i) {
    float f = Random::Range(0.6f, 0.8f);
    ASSERT_GE(f, 0.6f);
    ASSERT_LE(f, 0.8f);
  }
}

TEST(RandomRanges, TheSameSeedGivesTheSameSequence) {
  std::vector<int> a, b;
  {
    World world(nullptr, 7);
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 100));
  }
  {
    World world(nullptr, 7);
    for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 100));
  }
  EXPECT_EQ(a, b);
}

}  // namespace
