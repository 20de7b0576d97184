// The short-message queue: one message at a time in request order, each for
// its own time, 0.3 s apart, and a message that waited more than 2 s dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_fixture.h"

namespace economy_test {
namespace {

class ToastTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    BuildScene();
    world->Frame();
  }
  bool Visible() const { return toast->gameObject()->activeSelf(); }
  /// Runs frames for `seconds` of game time and records each message shown, once.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> shown;
    bool was = Visible();
    const double end = Time::time() + seconds;
    while (Time::time() < end) {
      world->Frame();
      if (Visible() && !was) {
        shown.push_back(message->text);
        shownAt = Time::time();
      }
      was = Visible();
    }
    return shown;
  }
  /// Game time at which Watch last saw a message appear.
  float shownAt = 0;
};

TEST_F(ToastTest, ItsObjectIsHiddenUntilAMessageComes) {
  EXPECT_EQ(Toast::instance.get(), toast);
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(toast->isShowing);
}

TEST_F(ToastTest, AMessageShowsForItsDurationAndTheNextOneAfterItShowsAtOnce) {
  toast->ShowMessage("Boost activated", 2);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(message->text, "Boost activated");
  world->RunGameSeconds(1.95);
  EXPECT_TRUE(Visible());
  world->RunGameSeconds(0.1);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(toast->isShowing);  // the gap
  world->RunGameSeconds(0.3);
  EXPECT_FALSE(toast->isShowing);

  toast->ShowMessage("3.50K collected", 2);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(message->text, "3.50K collected");
}

TEST_F(ToastTest, TheSecondOfTwoMessagesWaitsForTheGapOrIsDroppedAfterTwoSeconds) {
  const struct {
    float firstDuration;
    bool secondShown;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstDuration);
    const float requested = Time::time();
    toast->ShowMessage("first", c.firstDuration);
    toast->ShowMessage("second", 1);
    EXPECT_EQ(toast->queue.size(), 1u);
    // Shown 1.3 s after the request, i.e. after it waited 1.3 s; at 2.3 s it is too late.
    std::vector<std::string> shown = Watch(c.firstDuration + 0.25);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(message->text, "first");
    shown = Watch(0.1);
    if (c.secondShown) {
      EXPECT_EQ(shown, std::vector<std::string>{"second"});
      EXPECT_NEAR(shownAt - requested, c.firstDuration + 0.3, 1.5 / 60);
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_FALSE(toast->isShowing);
    }
    EXPECT_TRUE(toast->queue.empty());
    world->RunGameSeconds(1.5);
  }
}

TEST_F(ToastTest, MessagesComeInRequestOrder) {
  toast->ShowMessage("one", 0.4f);
  toast->ShowMessage("two", 0.4f);
  toast->ShowMessage("three", 0.4f);  // waits 1.4 s: still shown
  EXPECT_EQ(Watch(3), (std::vector<std::string>{"two", "three"}));
  EXPECT_TRUE(toast->queue.empty());
}

TEST_F(ToastTest, ShowMessage2LastsOneSecond) {
  toast->ShowMessage2("Reward Collected");
  EXPECT_EQ(message->text, "Reward Collected");
  world->RunGameSeconds(0.95);
  EXPECT_TRUE(Visible());
  world->RunGameSeconds(0.1);
  EXPECT_FALSE(Visible());
}

TEST_F(ToastTest, StoppedTimeHoldsTheMessageAndTheQueue) {
  toast->ShowMessage("first", 1);
  toast->ShowMessage("second", 1);
  world->RunGameSeconds(0.5);
  Time::SetTimeScale(0);
  world->RunFrames(60 * 10);  // ten seconds of real time on a level-up panel
  EXPECT_TRUE(Visible());
  EXPECT_EQ(message->text, "first");
  Time::SetTimeScale(1);
  EXPECT_EQ(Watch(1), std::vector<std::string>{"second"});  // it has waited 1.3 s of game time
}

}  // namespace
}  // namespace economy_test
