// The rate-us flow: the experiment gate, the time gate on an injected UTC
// clock, event counting in memory and in the save, the answers of both
// dialogs, the start-up trigger and the analytics events of every step.
#include "popups/rate_us_popup_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/world.h"
#include "support/scripted_analytics_service.h"
#include "support/scripted_native_dialogs.h"
#include "support/scripted_remote_config_service.h"
#include "services/firebase_initializer.h"
#include "services/firebase_logger.h"
#include "services/firebase_remote_config_controller.h"

namespace {

using Clock = RateUsPopupController::UtcClock;
using std::chrono::seconds;

/// A remote configuration that is up, the scripted dialogs and analytics,
/// an in-memory save and a UTC clock the test moves.
class RateUsTest : public ::testing::Test {
 protected:
  // The save is attached before the first component is created, so nothing the components read or
  // write can reach another store. The remote configuration controller is added here but fetches
  // nothing yet, which leaves the registered defaults in force until a test calls FetchDataAsync
  // and Fetch.
  void SetUp() override {
    Application::SetIdentifier("com.cannonfall.test");
    PlayerPrefs::SetStore(prefs.get());
    GameObject* firebase = GameObject::Create("Firebase");
    firebase->AddComponent<FirebaseInitializer>();
    remoteController = firebase->AddComponent<FirebaseRemoteConfigController>();
    // With the dependency rule off, the logger sends events without waiting for the remote
    // services to be announced, so a test can compare event names right after a dialog answer.
    FirebaseLogger::instance()->isDependencyResolve = false;
    // The frames run before the scripted dependency answer, and the assertion stops the set-up if
    // that answer is not taken.
    world.RunFrames(3);
    ASSERT_TRUE(remote.AnswerDependencies(RemoteConfigService::DependencyStatus::Available));
    world.Frame();
  }
  // PlayerPrefs was given a raw pointer to the fixture's store, so it is detached before the
  // fixture's members are destroyed.
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }

  /// The controller, started at the clock's time, with `percent` drawn for the player.
  RateUsPopupController* Started(bool debug = false, int32_t percent = 40) {
    GameObject* object = GameObject::Create("RateUsPopup");
    // The object stays inactive while the fields are filled in, so the controller wakes with the
    // injected clock and draw in place. Its first nextTimeShow is computed from that clock.
    object->SetActive(false);
    RateUsPopupController* rate = object->AddComponent<RateUsPopupController>();
    rate->_isDebug = debug;
    // Three events open the opinion dialog; the tests below count on this number, for example by
    // setting the counter to 2 and adding one more.
    rate->_showAfterEventCounted = 3;
    // The lambda reads the fixture's clock on each call, so moving now in a test moves the
    // controller's time as well. The percentage below is captured by value because the parameter
    // is gone once this helper returns.
    rate->utcNow = [this] { return now; };
    rate->drawPercent = [percent] { return percent; };
    object->SetActive(true);
    world.Frame();
    return rate;
  }
  /// Remote values fetched and active.
  void Fetch(std::map<std::string, std::string> values) {
    // FetchDataAsync has to be called on the remote controller first; this supplies the answer to
    // it. The frame afterwards lets the new values take effect before the caller checks anything.
    ASSERT_TRUE(remote.AnswerFetch(std::move(values)));
    world.Frame();
  }
  /// The analytics event names sent so far, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& event : analytics.events) names.push_back(event.name);
    return names;
  }

  // A fixed instant makes the expected times exact offsets, independent of the machine's clock.
  Clock::time_point now = Clock::time_point(seconds(1798184280));
  // The store is declared before the world and so is destroyed after it. The references below bind
  // to systems the world owns, which is why the world must be declared ahead of them.
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  World world;
  ScriptedRemoteConfigService& remote = world.AddSystem<ScriptedRemoteConfigService>();
  ScriptedAnalyticsService& analytics = world.AddSystem<ScriptedAnalyticsService>();
  ScriptedNativeDialogs& dialogs = world.AddSystem<ScriptedNativeDialogs>();
  FirebaseRemoteConfigController* remoteController = nullptr;
  LogCapture log;
};

// The player's draw is fixed at 40 and compared with the remote percentage: 40 against 40 is let
// in, 40 against 39 is not, and the default of 0 shuts the player out. Debug mode lets the player
// in even at 0.
TEST_F(RateUsTest, TheExperimentLetsInPercentilesAtOrBelowThePercentage) {
  struct Case {
    bool debug;
    const char* percentage;  ///< nullptr: the registered default "0"
    bool enabled;
  };
  // The two cases without a percentage come first because the remote controller is shared by the
  // whole loop, and a fetched value would hide the registered default.
  for (const Case& c : {Case{false, nullptr, false}, Case{true, nullptr, true}, Case{false, "40", true},
                        Case{false, "39", false}}) {
    SCOPED_TRACE(std::string(c.debug ? "debug " : "") + (c.percentage ? c.percentage : "default"));
    // A new store for each case forgets the percentile kept by the one before, so the HasKey check
    // below sees just what this case wrote.
    prefs = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(prefs.get());
    RateUsPopupController* rate = RateUsPopupController::instance();
    rate->_isDebug = c.debug;
    rate->drawPercent = [] { return 40; };
    if (c.percentage) {
      remoteController->FetchDataAsync();
      Fetch({{"rate_dialog_show_percentage", c.percentage}});
    }
    EXPECT_EQ(rate->isEnabledByExperiment(), c.enabled);
    // Debug mode stores nothing; otherwise the percentile is drawn once and kept.
    EXPECT_EQ(PlayerPrefs::HasKey("RATE_US_PERCENT"), !c.debug);
  }
}

// The counter starts at 2 and the call adds one event, hence 3 wins and 3/3 in the expected lines.
// Both flags are true although the logged percentage is 0, because the controller runs in debug
// mode.
TEST_F(RateUsTest, TheGateLinesComeExperimentFirstThenReadinessThenBothFlags) {
  RateUsPopupController* rate = Started(true);
  // One second more than the 90-second delay, since the time gate opens strictly after
  // nextTimeShow.
  now += seconds(91);
  rate->SetEventsCounter(2);
  // Drops the start-up lines so that the first collected line belongs to the call under test.
  log.Clear();
  rate->OpinionDialogShow(true, 0);
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines()) {
    // rfind with position 0 is a starts-with test, and 19 is the length of that prefix, so the
    // text after it remains.
    if (line.rfind("### [RateUsPopup]: ", 0) == 0) lines.push_back(line.substr(19));
  }
  // Checked before the iterator arithmetic below, which needs four elements. Lines after the
  // fourth, such as the one for the dialog being shown, are left out of the comparison.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"you got 3 wins", "rate_dialog_show_percentage = 0", "Dialog ready! (3/3",
                                      "True True"}));
}

// Each gate is closed in turn while the other is open: first enough events but too early, then
// late enough but too few events.
TEST_F(RateUsTest, TheDelayAndTheEventCountBothGateTheOpinionDialog) {
  RateUsPopupController* rate = Started(true);
  EXPECT_EQ(rate->nextTimeShow, now + seconds(90));
  // Five is above the threshold of three, so the time gate alone keeps the dialog back in the next
  // checks.
  rate->SetEventsCounter(5);
  EXPECT_FALSE(rate->isDialogReady());  // right after start-up
  now += seconds(90);
  EXPECT_FALSE(rate->isDialogReady());  // strictly later only
  now += seconds(1);
  EXPECT_TRUE(rate->isDialogReady());

  // The delay has passed by now, so the count decides. The calls raise it to 1 and 2 without a
  // dialog, and the third reaches 3.
  rate->SetEventsCounter(0);
  rate->OpinionDialogShow(true, 0);
  rate->OpinionDialogShow(true, 0);
  EXPECT_TRUE(dialogs.shown.empty());
  rate->OpinionDialogShow(true, 0);  // the third event
  ASSERT_EQ(dialogs.open.size(), 1u);
  EXPECT_EQ(dialogs.open[0].title, "");
  EXPECT_EQ(dialogs.open[0].message, "Do you like the game?");
  EXPECT_EQ(dialogs.Captions(), (std::vector<std::string>{"No", "Yes"}));
  // Showing the dialog starts both gates afresh: the count returns to zero and the delay runs
  // again from the moment of showing.
  EXPECT_EQ(rate->eventsCounter(), 0);
  EXPECT_EQ(rate->nextTimeShow, now + seconds(90));
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: Opinion Dialog showing"));
}

TEST_F(RateUsTest, EventsLiveInMemoryOrInTheSaveAcrossRestarts) {
  RateUsPopupController* rate = Started(true);
  rate->AddEventCounter();
  EXPECT_EQ(rate->eventsCounter(), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUsEventsCounter"));
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: you got 1 wins"));

  // Switching to the saved counter does not carry the in-memory event over: one event was counted
  // before, two follow, and the save holds 2 rather than 3.
  rate->_isSaveEventCountingBetweenSessions = true;
  rate->AddEventCounter();
  rate->AddEventCounter();
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsEventsCounter"), 2);
  // A new run finds the saved count.
  Destroy(rate->gameObject());
  world.Frame();
  // The old controller is gone after the frame above, so this returns a new one. The saving flag
  // belongs to the instance and has to be set again before the count is read.
  RateUsPopupController* next = RateUsPopupController::instance();
  next->_isSaveEventCountingBetweenSessions = true;
  EXPECT_EQ(next->eventsCounter(), 2);
}

TEST_F(RateUsTest, NoInTheOpinionDialogStopsAllAsking) {
  RateUsPopupController* rate = Started(true);
  now += seconds(91);
  rate->SetEventsCounter(3);
  rate->OpinionDialogShow(false, 0);
  // Button indexes follow the caption order, which in the opinion dialog is No, then Yes.
  ASSERT_TRUE(dialogs.Choose(0));
  EXPECT_EQ(PlayerPrefs::GetInt("USER_SAY_NO"), 1);
  now += seconds(1000);
  rate->OpinionDialogShow(true, 0);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ask_opinion_dialog_show", "ask_opinion_dialog_No_press"}));
}

TEST_F(RateUsTest, YesThenRateOpensTheStoreRecordsTheRatingAndStopsAsking) {
  RateUsPopupController* rate = Started(true);
  now += seconds(91);
  rate->SetEventsCounter(3);
  rate->OpinionDialogShow(false, 0);
  ASSERT_TRUE(dialogs.Choose(1));
  // The opinion dialog has closed and the rate dialog has opened within the same call, with no
  // frame in between.
  ASSERT_EQ(dialogs.open.size(), 1u);
  EXPECT_EQ(dialogs.open[0].title, "Rate Us!");
  EXPECT_EQ(dialogs.open[0].message, "Please rate us on the Play Store");
  EXPECT_EQ(dialogs.Captions(), (std::vector<std::string>{"Yes", "No", "Later"}));
  // The order differs from the opinion dialog: index 0 is Yes here, followed by No and Later.
  ASSERT_TRUE(dialogs.Choose(0));
  EXPECT_EQ(dialogs.storeOpened.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("RateUs_alreadyRated"), 1);
  now += seconds(1000);
  rate->OpinionDialogShow(true, 0);
  // The two are the opinion dialog and the rate dialog from before; the later request added none.
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ask_opinion_dialog_show", "ask_opinion_dialog_yes_press",
                                                "rate_dialog_show", "rate_dialog_yes_press"}));
  // Each event goes out under its name with no parameters of its own.
  for (const auto& event : analytics.events) EXPECT_EQ(event.parameters, analytics.events[0].parameters);
}

// Later moves nextTimeShow to 90 seconds after the answer, that is 290 seconds after start-up
// here, and records no refusal. No sets USER_SAY_NO, the same key the opinion dialog uses.
TEST_F(RateUsTest, NoInTheRateDialogRefusesAndLaterPostponesByTheDelay) {
  RateUsPopupController* rate = Started(true);
  now += seconds(200);
  rate->RateUsDialogShow();
  ASSERT_TRUE(dialogs.Choose(2));  // Later
  EXPECT_EQ(rate->nextTimeShow, now + seconds(90));
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: LATER_CHOISE"));
  EXPECT_EQ(PlayerPrefs::GetInt("USER_SAY_NO", 0), 0);
  // The dialog opens again at once although nextTimeShow now lies ahead, so a direct call does not
  // pass through the time gate.
  rate->RateUsDialogShow();
  ASSERT_TRUE(dialogs.Choose(1));  // No
  EXPECT_EQ(PlayerPrefs::GetInt("USER_SAY_NO"), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"rate_dialog_show", "rate_dialog_later_press", "rate_dialog_show",
                                                "rate_dialog_no_press"}));
}

// Closing the dialog without a button counts as neither answer: no press event is sent and no
// refusal is saved.
TEST_F(RateUsTest, ADismissedOpinionDialogOnlyLogs) {
  RateUsPopupController* rate = Started(true);
  now += seconds(91);
  rate->SetEventsCounter(3);
  rate->OpinionDialogShow(false, 0);
  ASSERT_TRUE(dialogs.Dismiss());
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: DISMISS"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"ask_opinion_dialog_show"}));
  EXPECT_EQ(PlayerPrefs::GetInt("USER_SAY_NO", 0), 0);
}

// The new delay is measured from start-up, not from the arrival of the values: with 30 seconds
// gone and a delay of 10, the next show is at start plus 10, which has already passed.
TEST_F(RateUsTest, TheFirstRemoteUpdateMovesTheNextShowFromStartUp) {
  RateUsPopupController* rate = Started(true);
  const Clock::time_point started = now;
  now += seconds(30);
  remoteController->FetchDataAsync();
  Fetch({{"rate_dialog_delay", "10"}});
  EXPECT_EQ(rate->nextTimeShow, started + seconds(10));
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: OnFbaseUpdated"));
}

TEST_F(RateUsTest, TheStartUpTriggerRunsOnceAfterThreeSecondsAndCountsAnEvent) {
  // The flag is static and outlives each controller, so an earlier test could have left it set and
  // the trigger would then never run here.
  RateUsPopupController::_isTriggeredOnStart = false;
  GameObject* object = GameObject::Create("RateUsPopup");
  object->SetActive(false);
  RateUsPopupController* rate = object->AddComponent<RateUsPopupController>();
  rate->_isTriggerOnStart = true;
  rate->utcNow = [this] { return now; };
  object->SetActive(true);
  world.Frame();
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: Trigger OnStart after 3s..."));
  world.RunFrames(60);  // one second at 60 frames a second
  EXPECT_EQ(rate->eventsCounter(), 0);
  // Together with the frames above this makes a little over four seconds, past the three-second
  // wait.
  world.RunFrames(200);
  EXPECT_TRUE(log.Contains("### [RateUsPopup]: Trigger OnStart now."));
  EXPECT_EQ(rate->eventsCounter(), 1);

  // The scene loaded again in this process: no second trigger.
  Destroy(object);
  world.Frame();
  GameObject* again = GameObject::Create("RateUsPopup");
  again->SetActive(false);
  RateUsPopupController* second = again->AddComponent<RateUsPopupController>();
  second->_isTriggerOnStart = true;
  again->SetActive(true);
  // Five seconds would be enough for a trigger; the static flag set by the first controller holds
  // it back, so the count stays at zero.
  world.RunFrames(300);
  EXPECT_EQ(second->eventsCounter(), 0);
}

}  // namespace
