// Remote values: the start-up announcement, defaults, the fetch and its
// outcomes, value triggers, the hand-over of worker completions to the main
// thread, and the conversion rules of GetValue.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "kit/invalid_cast_error.h"
#include "platform/services/desktop/desktop_remote_config_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "support/scripted_remote_config_service.h"
#include "services/firebase_initializer.h"
#include "services/firebase_remote_config_controller.h"

namespace {

using Status = RemoteConfigService::DependencyStatus;
using Reason = RemoteConfigService::FetchFailureReason;
using Clock = RemoteConfigService::Clock;

/// 2026-12-25 07:38:00 UTC.
Clock::time_point ChristmasMorning() { return Clock::time_point(std::chrono::seconds(1798184280)); }

// Both components sit on one object, so destroying the controller's object removes the initializer
// too. The log capture exists before SetUp runs, and _isLog is switched on there because the tests
// look for the controller's own log lines.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* object = GameObject::Create("Firebase");
    initializer = object->AddComponent<FirebaseInitializer>();
    controller = object->AddComponent<FirebaseRemoteConfigController>();
    controller->_isLog = true;
  }
  /// Runs the start-up up to the fetch request: the check is answered available.
  void Announce() {
    // The dependency check starts in the third frame, so it cannot be answered earlier. The frame
    // after the answer brings it to the main thread, where the announcement makes the controller
    // request its fetch.
    world.RunFrames(3);
    ASSERT_TRUE(service.AnswerDependencies(Status::Available));
    world.Frame();
  }
  void Fetch(std::map<std::string, std::string> values) {
    // Needs Announce first, since before it there is no fetch to answer. A failed ASSERT here ends
    // only this helper, not the test that called it.
    ASSERT_TRUE(service.AnswerFetch(std::move(values), ChristmasMorning()));
    world.Frame();
  }

  World world;
  ScriptedRemoteConfigService& service = world.AddSystem<ScriptedRemoteConfigService>();
  LogCapture log;
  FirebaseInitializer* initializer = nullptr;
  FirebaseRemoteConfigController* controller = nullptr;
};

TEST_F(RemoteConfigTest, TheCheckStartsAfterTwoFramesAndItsAnswerReachesTheMainThreadInTheNextFrame) {
  // Recording thread ids rather than a count checks two things with one comparison: the
  // announcement came once, and it came on the test's own thread.
  std::vector<std::thread::id> announcedOn;
  initializer->onFirebaseInitialized.Add([&] { announcedOn.push_back(std::this_thread::get_id()); });
  world.RunFrames(2);
  EXPECT_EQ(service.dependencyChecks(), 0);
  world.Frame();
  ASSERT_EQ(service.dependencyChecks(), 1);

  ASSERT_TRUE(service.AnswerDependencies(Status::Available));
  // Answered on a worker: nothing has happened on the main thread yet.
  EXPECT_FALSE(initializer->isFirebaseInitialized());
  EXPECT_TRUE(announcedOn.empty());
  world.Frame();
  EXPECT_TRUE(initializer->isFirebaseInitialized());
  EXPECT_EQ(announcedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(initializer->dependencyStatus, Status::Available);
  EXPECT_EQ(service.fetches(), 1);
  EXPECT_EQ(service.fetchExpirations().front(), std::chrono::seconds(0));
}

TEST_F(RemoteConfigTest, AServiceThatIsNotAvailableIsNeverAnnouncedAndValuesStayOnTheirDefaults) {
  world.RunFrames(3);
  ASSERT_TRUE(service.AnswerDependencies(Status::UnavailableMissing));
  world.RunFrames(5);
  EXPECT_FALSE(initializer->isFirebaseInitialized());
  EXPECT_EQ(initializer->dependencyStatus, Status::UnavailableMissing);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_EQ(service.fetches(), 0);
  // No value is listed for the key, so the read returns the caller's own 30.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f), 30.0f);
  EXPECT_FALSE(controller->isUpdated());
}

TEST_F(RemoteConfigTest, SceneDefaultsWinOverBuiltInOnesAndTheFirstValueForAKeyStays) {
  // Set before the announcement, because the merged defaults are handed to the service during
  // start-up. Scene entries are text, so the service receives the string "5"; a built-in default
  // can have another type, such as the bool checked below.
  controller->defaultData = {{"rewarded_count_1", "5"}, {"inter_delay", "45"}};
  Announce();
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: Add Def rewarded_count_1 5"));
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: RemoteConfig configured and ready!"));
  const auto& handed = service.defaultsHandedOver().back();
  EXPECT_EQ(handed.at("rewarded_count_1"), RemoteConfigService::DefaultValue(std::string("5")));
  EXPECT_EQ(handed.at("sessionLenghtToInvokeBonusMessage"),
            RemoteConfigService::DefaultValue(std::string("10")));
  EXPECT_EQ(handed.at("isPartOfBonusExperiment"), RemoteConfigService::DefaultValue(false));

  const size_t handOvers = service.defaultsHandedOver().size();
  // The key already holds the scene's 45, so the 90 is ignored and nothing is handed over. The new
  // key below causes exactly one more hand-over.
  controller->AddDefault("inter_delay", "90");
  EXPECT_EQ(service.defaultsHandedOver().size(), handOvers);
  controller->AddDefault("rate_dialog_delay", "3");
  EXPECT_EQ(service.defaultsHandedOver().size(), handOvers + 1);
  // Before any fetch a registered default is what reads give.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<int32_t>("inter_delay", 1), 45);
  // The registered false wins over the caller's true: the argument counts only when the service
  // has no value for the key.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<bool>("isPartOfBonusExperiment", true), false);
}

TEST_F(RemoteConfigTest, ASuccessfulFetchActivatesRaisesOnUpdatedOnTheMainThreadAndTestsTheTriggers) {
  int lowerFired = 0, capitalFired = 0, absentFired = 0;
  // The three triggers cover a value equal to its check, a value that differs from it only in the
  // case of one letter, and a key the fetch does not deliver.
  controller->onUpdatedAct.resize(3);
  controller->onUpdatedAct[0].key = "flag";
  controller->onUpdatedAct[0].valueCheck = "true";
  controller->onUpdatedAct[0].action.Add([&] { ++lowerFired; });
  controller->onUpdatedAct[1].key = "other";
  controller->onUpdatedAct[1].valueCheck = "true";
  controller->onUpdatedAct[1].action.Add([&] { ++capitalFired; });
  controller->onUpdatedAct[2].key = "absent";
  controller->onUpdatedAct[2].valueCheck = "";
  controller->onUpdatedAct[2].action.Add([&] { ++absentFired; });
  std::vector<std::thread::id> updatedOn;
  bool triggersBeforeUpdate = false;
  controller->onUpdated.Add([&] {
    updatedOn.push_back(std::this_thread::get_id());
    // Evaluated inside the onUpdated callback, so it captures whether the matching trigger had
    // already fired at that moment. Counters read after the frame could not show the order.
    triggersBeforeUpdate = lowerFired == 1;
  });
  Announce();

  ASSERT_TRUE(service.AnswerFetch({{"flag", "true"}, {"other", "True"}, {"inter_delay", "12.5"}},
                                  ChristmasMorning()));
  EXPECT_FALSE(controller->isUpdated());
  world.Frame();
  EXPECT_TRUE(controller->isUpdated());
  EXPECT_EQ(updatedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(triggersBeforeUpdate);
  EXPECT_EQ(lowerFired, 1);
  // The comparison is case-sensitive: the fetched "True" does not match the check "true".
  EXPECT_EQ(capitalFired, 0);
  // A key the service does not list reads as the empty text.
  EXPECT_EQ(absentFired, 1);
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time 12/25/2026 07:38:00)."));
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: event flag is triggered! Value OK!"));
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: event other is NOT triggered! Value mismatch"));
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f), 12.5f);

  // Late listeners are not called: they must read isUpdated first.
  int late = 0;
  controller->onUpdated.Add([&] { ++late; });
  world.RunFrames(3);
  EXPECT_EQ(late, 0);
}

TEST(RemoteConfigFailures, FailedFetchesLogTheirReasonOnceAndLeaveTheDefaults) {
  struct Case {
    const char* what;
    Reason reason;
    RemoteConfigService::TaskState state;
    std::string stateLine;
    std::string plainLine;  // empty: no plain line
  };
  const std::vector<Case> cases = {
      {"throttled", Reason::Throttled, RemoteConfigService::TaskState::Faulted,
       "### [FirebaseRemote]: Fetch encountered an error.", "Fetch throttled until 12/25/2026 07:38:00"},
      {"error", Reason::Error, RemoteConfigService::TaskState::Faulted,
       "### [FirebaseRemote]: Fetch encountered an error.", "Fetch failed for unknown reason"},
      {"invalid", Reason::Invalid, RemoteConfigService::TaskState::Canceled,
       "### [FirebaseRemote]: Fetch canceled.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case starts the fetch count and the controller's state afresh, so one
    // failure cannot affect the next.
    World caseWorld;
    auto& caseService = caseWorld.AddSystem<ScriptedRemoteConfigService>();
    GameObject* object = GameObject::Create("Firebase");
    object->AddComponent<FirebaseInitializer>();
    auto* caseController = object->AddComponent<FirebaseRemoteConfigController>();
    caseController->_isLog = true;
    int updates = 0;
    caseController->onUpdated.Add([&] { ++updates; });
    LogCapture caseLog;
    caseWorld.RunFrames(3);
    ASSERT_TRUE(caseService.AnswerDependencies(Status::Available));
    caseWorld.Frame();
    ASSERT_TRUE(caseService.FailFetch(c.reason, c.state, ChristmasMorning()));
    // Five frames leave room for a retry or a late update to show itself; the checks below expect
    // neither.
    caseWorld.RunFrames(5);
    EXPECT_FALSE(caseController->isUpdated());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(caseService.fetches(), 1);  // never retried
    EXPECT_TRUE(caseLog.Contains(c.stateLine));
    for (const std::string& line : {std::string("Fetch throttled until 12/25/2026 07:38:00"),
                                    std::string("Fetch failed for unknown reason")}) {
      int seen = 0;
      // Each match adds 1, so seen is the number of times the line was written. In the throttled
      // case the first line must appear once and the second not at all; the canceled case expects
      // 0 for both.
      for (const std::string& written : caseLog.Lines()) seen += written == line;
      EXPECT_EQ(seen, line == c.plainLine ? 1 : 0) << line;
    }
  }
}

// A start whose fetch fails, or is throttled, while the values of an earlier
// run's fetch are cached: those values are announced once, so the listeners
// that wait for onUpdated (the placements, the rate-us delay) get what
// GetValue already answers.
TEST(RemoteConfigCache, AFailedFetchAnnouncesTheCachedValuesOnce) {
  struct Case {
    const char* what;
    std::chrono::seconds minimumInterval;
    HttpResponse answer;
  };
  const Case cases[] = {
      {"offline", std::chrono::seconds(0), HttpResponse{0, "", "Couldn't connect to server"}},
      {"throttled", std::chrono::seconds(3600), HttpResponse{200, R"({"max_placement":"fresh"})", ""}},
      {"server error", std::chrono::seconds(0), HttpResponse{500, "", ""}},
  };
  const Clock::time_point now = ChristmasMorning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "remote-cache-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
    // only after this call. That is why it gets the writable buffer and dir is set afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    DesktopRemoteConfigService::Options options;
    options.url = "http://127.0.0.1:9/remote-config";
    options.cachePath = (dir / "remote_config.json").string();
    options.minimumFetchInterval = c.minimumInterval;
    options.now = [now] { return now; };
    int gets = 0;
    options.get = [&](const std::string&) {
      ++gets;
      return c.answer;
    };
    // Written before the service is created. The temporary stream closes at the end of the
    // statement, so the file is complete by then. Its fetchTime lies 600 seconds before the fixed
    // clock, which keeps the age of the cache the same on every run.
    std::ofstream(options.cachePath) << R"({"fetchTime":)" << (1798184280 - 600)
                                     << R"(,"values":{"max_placement":"cached"}})";
    {
      // The inner block destroys the world, and the service with it, before the cache directory is
      // removed and before the locals captured by the options go away.
      World world;
      auto& service = world.AddSystem<DesktopRemoteConfigService>(options);
      GameObject* object = GameObject::Create("Firebase");
      object->AddComponent<FirebaseInitializer>();
      auto* controller = object->AddComponent<FirebaseRemoteConfigController>();
      int updates = 0;
      controller->onUpdated.Add([&] { ++updates; });
      auto settle = [&] {
        // A frame can start work on a worker whose result only a later frame delivers. Waiting
        // after each frame makes the chain of check, announcement and fetch independent of thread
        // timing, and the frame after the loop delivers what the fourth round finished.
        for (int i = 0; i < 4; ++i) {
          world.Frame();
          service.WaitForWorkers();
        }
        world.Frame();
      };
      settle();  // the check, the announcement, the fetch and its completion
      EXPECT_TRUE(controller->isUpdated());
      EXPECT_EQ(updates, 1);
      EXPECT_EQ(FirebaseRemoteConfigController::GetValue<std::string>("max_placement", "none"), "cached");
      controller->FetchDataAsync();  // another failure announces nothing more
      settle();
      EXPECT_EQ(updates, 1);
      // The cache is 600 seconds old. With a minimum interval of 3600 both fetches are throttled
      // and no request is made, so the prepared "fresh" value never arrives; with an interval of 0
      // both go out and fail, giving 2.
      EXPECT_EQ(gets, c.minimumInterval.count() > 0 ? 0 : 2);
    }
    std::filesystem::remove_all(dir);
  }
}

TEST_F(RemoteConfigTest, ReadsConvertTheRemoteTextByTheTypeAskedFor) {
  Announce();
  Fetch({{"seven", "7"},
         {"spaced", " +7 "},
         {"negative", "-3"},
         {"half", "7.5"},
         {"word", "abc"},
         {"comma", "0,5"},
         {"power", "1e2"},
         {"empty", ""},
         {"flag", "true"},
         {"big", "9000000000"}});
  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
  };
  // A listed text that does not convert to the type asked for gives 0. As an int, " +7 " is 7, but
  // "7.5", "1e2" and 9000000000, which is above the 32-bit limit of 2147483647, give 0. As a float
  // the same texts give 7, 7.5, 100 and 9e9, and a comma works as the decimal separator.
  const std::vector<Case> cases = {
      {"seven", 7, 7.0f}, {"spaced", 7, 7.0f},  {"negative", -3, -3.0f}, {"half", 0, 7.5f}, {"word", 0, 0.0f},
      {"comma", 0, 0.5f}, {"power", 0, 100.0f}, {"empty", 0, 0.0f},      {"big", 0, 9e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // No expected result is 99, so a failed conversion that fell back to the caller's default
    // would show at once. That default is meant for unlisted keys.
    EXPECT_EQ(FirebaseRemoteConfigController::GetValue<int32_t>(c.key, 99), c.asInt);
    EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>(c.key, 99.0f), c.asFloat);
  }
  // The service's own readings for the wide types and texts.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<int64_t>("big", 1), 9000000000LL);
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<double>("half", 1.0), 7.5);
  EXPECT_TRUE(FirebaseRemoteConfigController::GetValue<bool>("flag", false));
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<std::string>("word", "x"), "abc");
  EXPECT_EQ(
      FirebaseRemoteConfigController::GetValue<std::optional<std::string>>("max_placement", std::nullopt),
      std::nullopt);
  // Asking for the Source type returns where the value came from, not the value: a fetched key is
  // Remote although the caller passed Static.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<RemoteConfigValue::Source>(
                "seven", RemoteConfigValue::Source::Static),
            RemoteConfigValue::Source::Remote);
  // A type with no conversion throws, even though the key is listed and a default was passed.
  EXPECT_THROW(FirebaseRemoteConfigController::GetValue<char>("seven", 'x'), WexaKit::InvalidCastError);
  // Unlisted keys give the default, whatever the type.
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<int32_t>("unlisted", 99), 99);
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>("unlisted", 2.5f), 2.5f);
  EXPECT_TRUE(log.Contains("### [FirebaseRemote]: ### getvalue unlisted"));
}

TEST_F(RemoteConfigTest, ACompletionThatArrivesAfterTheControllerIsGoneIsDropped) {
  // Leaves the fetch pending, so that its answer can arrive after the object is destroyed.
  Announce();
  Destroy(controller->gameObject());
  world.Frame();
  ASSERT_TRUE(service.AnswerFetch({{"inter_delay", "1"}}, ChristmasMorning()));
  world.RunFrames(2);  // would touch freed memory under the sanitizers if it were not dropped
  EXPECT_FALSE(log.ContainsPart("Remote data loaded"));
}

}  // namespace

namespace {

TEST(RemoteConfigLifetime, AControllerGoneBeforeTheAnnouncementIsNotCalled) {
  World world;
  auto& service = world.AddSystem<ScriptedRemoteConfigService>();
  // The initializer is not on the controller's object here, so it outlives the controller and
  // really makes the announcement.
  FirebaseInitializer* initializer = FirebaseInitializer::instance();
  GameObject* controllerObject = GameObject::Create("Remote");
  controllerObject->AddComponent<FirebaseRemoteConfigController>();
  world.Frame();
  EXPECT_EQ(initializer->onFirebaseInitialized.listenerCount(), 1u);
  Destroy(controllerObject);
  // The controller's listener has to be gone from the event once its object is destroyed. These
  // two frames also complete the three that the dependency check needs before it can be answered.
  world.RunFrames(2);
  EXPECT_EQ(initializer->onFirebaseInitialized.listenerCount(), 0u);
  ASSERT_TRUE(service.AnswerDependencies(Status::Available));
  world.Frame();  // would call into the freed controller (caught by the sanitizers)
  EXPECT_TRUE(initializer->isFirebaseInitialized());
  // The controller is what requests the fetch, so an announcement without one leads to none.
  EXPECT_EQ(service.fetches(), 0);
}

}  // namespace
