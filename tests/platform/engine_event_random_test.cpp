// Multicast events changed while raised, and the ranges of the generator.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace {

// Changes an Event from inside its own listeners, by adding, removing, raising again, throwing or
// copying, and reads the outcome from a vector or counter the listeners share. Together these
// tests fix one rule: a removal counts at once, while an addition waits until no raise is running.
// The Random tests check ranges and repeatability, and need a World because its second argument is
// the seed.
TEST(Events, ListenersMayBeAddedAndRemovedWhileRaised) {
  Event<int> event;
  std::vector<int> heard;
  // Captured by reference and filled in below, because the first listener needs the token of one
  // added after it.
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
  // Both original listeners are gone, so only the one added during the first raise hears 2 and
  // records 102.
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 102}));
  EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(Events, ARaiseInsideAListenerCallsTheSameListenersAndNewOnesWaitForBothToEnd) {
  Event<int> event;
  std::vector<std::string> heard;
  EventToken last = 0;
  event.Add([&](int depth) {
    heard.push_back("first" + std::to_string(depth));
    if (depth > 0) return;
    event.Add([&](int d) { heard.push_back("added" + std::to_string(d)); });
    event.Invoke(1);
  });
  event.Add([&](int depth) {
    heard.push_back("second" + std::to_string(depth));
    if (depth == 1) event.Remove(last);  // gone for the outer raise too
  });
  last = event.Add([&](int depth) { heard.push_back("last" + std::to_string(depth)); });
  // first0 adds a listener and raises again; the inner raise gives first1 and second1, which
  // removes last; back in the outer raise only second0 is left.
  event.Invoke(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"first0", "first1", "second1", "second0"}));
  heard.clear();
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first2", "second2", "added2"}));
}

TEST(Events, AListenerThatThrowsLeavesTheEventWorking) {
  Event<> event;
  int calls = 0;
  EventToken thrower = event.Add([&] {
    event.Add([&] { ++calls; });  // added during the raise that fails
    throw std::runtime_error("listener failed");
  });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  event.Remove(thrower);
  event.Add([&] { calls += 10; });
  // The listener added during the failed raise gives 1 and the later one 10, hence 11.
  event.Invoke();
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST(Events, ACopyMadeWhileRaisingIsAnOrdinaryEvent) {
  // A component copied by a listener of its own event (a button that spawns
  // another of itself) carries the event into the copy mid-raise.
  Event<> original;
  std::optional<Event<>> copy;
  int copyCalls = 0;
  original.Add([&] {
    // The copied listener runs again in copy->Invoke(). By then copy is set, so it does not
    // replace the event being raised.
    if (!copy) copy.emplace(original);
  });
  original.Invoke();
  // If the copy had taken over the state of being raised, this listener would wait for a raise
  // that never ends.
  copy->Add([&] { ++copyCalls; });
  copy->Invoke();
  EXPECT_EQ(copyCalls, 1);
  EXPECT_EQ(copy->listenerCount(), 2u);
}

TEST(RandomRanges, IntegerExcludesMaxFloatIncludesBothEnds) {
  World world(nullptr, 42);
  // One slot for each value from 39 to 52. 20000 draws give about 1429 each, so the bound of 1000
  // leaves room for chance.
  std::vector<int> seen(14, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(39, 53);
    ASSERT_GE(v, 39);
    ASSERT_LT(v, 53);
    ++seen[v - 39];
  }
  for (int count : seen) EXPECT_GT(count, 1000);
  // An empty range gives its lower bound.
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
