// The desktop's reachability answers a frame from what it keeps: the
// interfaces are asked once when it is made and then by its own thread,
// whose fresh answers reach the readers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/services/desktop/desktop_reachability.h"

namespace {

TEST(DesktopReachability, FramesReadTheKeptAnswerWithoutAskingTheMachine) {
  for (NetworkReachability said :
       {NetworkReachability::NotReachable, NetworkReachability::ReachableViaLocalAreaNetwork}) {
    std::atomic<int> asked{0};
    // An hour between refreshes: every read below is of the kept answer.
    DesktopReachability reachability(
        [&] {
          ++asked;
          return said;
        },
        3600);
    for (int frame = 0; frame < 1000; ++frame) ASSERT_EQ(reachability.internetReachability(), said);
    EXPECT_EQ(asked.load(), 1);
  }
}

TEST(DesktopReachability, TheWatchingThreadBringsAChangeOfNetwork) {
  std::atomic<NetworkReachability> machine{NetworkReachability::ReachableViaLocalAreaNetwork};
  DesktopReachability reachability([&] { return machine.load(); }, 0.001);
  EXPECT_EQ(reachability.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  machine = NetworkReachability::NotReachable;
  // Waits for the thread, however busy the machine; the bound only keeps a
  // broken watch from hanging the suite.
  for (int i = 0; i < 10000 && reachability.internetReachability() != NetworkReachability::NotReachable; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(reachability.internetReachability(), NetworkReachability::NotReachable);
}

TEST(DesktopReachability, TheMachinesOwnAnswerIsKept) {
  DesktopReachability reachability;
  EXPECT_EQ(reachability.internetReachability(), DesktopReachability::ReadInterfaces());
}

}  // namespace
