// The consent-gated queue: events held until consent and readiness, sent
// one per frame in order by a single routine, fresh events overtaking held
// ones; and the analytics logger's event shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "support/scripted_analytics_service.h"
#include "support/scripted_remote_config_service.h"
#include "services/firebase_initializer.h"
#include "services/firebase_logger.h"
#include "services/gdpr_consent.h"
#include "services/gdpr_depend_analytics_service.h"

namespace {

/// A service that records what it sends and on which frame; ready when told.
class RecordingService : public GdprDependAnalyticsService<RecordingService, int> {
 public:
  // The frame number is kept so that tests can check the spacing of events as well as their order.
  struct Sent {
    std::string name;
    int value;
    int frame;
  };
  // True by default, so tests that look at readiness alone need no consent object.
  bool ignoresConsent = true;
  bool ready = false;
  int initializations = 0;
  std::vector<Sent> sent;

  void Awake() override {
    // Set before the base class wakes, so that its log lines carry the name the tests search for.
    _name = "Recording";
    GdprDependAnalyticsService::Awake();
  }
  bool isIgnoreConsent() const override { return ignoresConsent; }

 protected:
  // Counts the calls instead of noting that one happened, because a service awaiting consent is
  // initialised again on a second answer.
  void OnInitialization() override { ++initializations; }
  bool CheckConditions() override { return ready; }
  void SendEvent(const std::string& name, const int& value) override {
    sent.push_back({name, value, Time::frameCount()});
  }
};

// Reduces the records to their values, so the sending order can be compared in one expression.
std::vector<int> Values(const std::vector<RecordingService::Sent>& sent) {
  std::vector<int> values;
  for (const auto& s : sent) values.push_back(s.value);
  return values;
}

// LogEvent queues while CheckConditions is false and starts a routine if none is running. Once the
// service is ready, that routine sends one event per frame from the front of the queue, then
// clears _isQueueChecking.
TEST(AnalyticsQueue, EventsWaitUntilTheServiceIsReadyThenGoOutOnePerFrameInOrder) {
  World world;
  LogCapture log;
  RecordingService* service = RecordingService::instance();
  world.Frame();
  EXPECT_EQ(service->initializations, 1);  // ignores consent: initialised at start
  service->LogEvent("a", 1);
  service->LogEvent("b", 2);
  service->LogEvent("c", 3);
  // Already set without a frame having run, which is how the later LogEvent calls know not to
  // start a second routine.
  EXPECT_TRUE(service->_isQueueChecking);
  world.RunFrames(5);
  EXPECT_TRUE(service->sent.empty());
  EXPECT_EQ(service->queue.size(), 3u);

  service->ready = true;
  // Five frames leave room for three events and for the routine to finish, which the two checks on
  // the flag and the queue rely on.
  world.RunFrames(5);
  ASSERT_EQ(Values(service->sent), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(service->sent[1].frame, service->sent[0].frame + 1);
  EXPECT_EQ(service->sent[2].frame, service->sent[1].frame + 1);
  EXPECT_FALSE(service->_isQueueChecking);
  EXPECT_TRUE(service->queue.empty());
  // The log is the evidence for a single routine: the start line must appear once, though three
  // events were queued.
  int starts = 0;
  for (const std::string& line : log.Lines())
    starts += line == "Analytics [Recording]: Start waiting for send queue!";
  EXPECT_EQ(starts, 1);  // a single routine for all three
  for (const char* line :
       {"Analytics [Recording]: LogEvent: a",
        "Analytics [Recording]: No consent or conditions not met! Add to queue.",
        "Analytics [Recording]: Waiting to send queue not started. Start waiting...",
        "Analytics [Recording]: Wait conditions...", "Analytics [Recording]: Sending events...",
        "Analytics [Recording]: Events queue sended OK!"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

// LogEvent looks at consent and conditions but not at what is still queued. The value 9 therefore
// goes out inside the call, while 2 waits for the routine's next frame, giving 1, 9, 2.
TEST(AnalyticsQueue, AnEventLoggedWhileReadyOvertakesHeldOnesStillBeingSent) {
  World world;
  RecordingService* service = RecordingService::instance();
  world.Frame();
  service->LogEvent("held", 1);
  service->LogEvent("held", 2);
  service->ready = true;
  world.Frame();  // the routine sends 1
  service->LogEvent("fresh", 9);
  world.RunFrames(3);
  EXPECT_EQ(Values(service->sent), (std::vector<int>{1, 9, 2}));
}

// The service listens to the analytics answer of the consent object. A refusal initialises it but
// leaves the queue held; the later grant releases the same events, so a refusal does not discard
// them.
TEST(AnalyticsQueue, AServiceThatAwaitsConsentHoldsEventsThroughARefusalAndSendsThemOnceGranted) {
  World world;
  LogCapture log;
  GameObject* consentObject = GameObject::Create("GDPR");
  GDPRConsent* consent = consentObject->AddComponent<GDPRConsent>();
  GameObject* object = GameObject::Create("Recording");
  // Inactive until ignoresConsent is cleared; waking with the default of true would initialise the
  // service without an answer.
  object->SetActive(false);
  auto* service = object->AddComponent<RecordingService>();
  service->ignoresConsent = false;
  // Ready from the start, so the missing consent is what holds the events.
  service->ready = true;
  object->SetActive(true);
  world.Frame();
  EXPECT_EQ(service->initializations, 0);

  service->LogEvent("a", 1);
  service->LogEvent("b", 2);
  // The consent component renames its object on waking, so the name is read back rather than
  // assumed to be the one passed to Create.
  const std::string name = consentObject->name;
  SendMessage(name, "submitUserConsentAnalytics", "false");
  world.RunFrames(3);
  EXPECT_TRUE(service->sent.empty());
  EXPECT_EQ(service->initializations, 1);  // every answer initialises, refusals too
  EXPECT_TRUE(log.Contains("Analytics [Recording]: onConsentAnalytics False"));

  SendMessage(name, "submitUserConsentAnalytics", "True");
  // The message is delivered inside the call, so the second initialisation is visible before
  // another frame runs.
  EXPECT_EQ(service->initializations, 2);
  world.RunFrames(5);
  ASSERT_EQ(Values(service->sent), (std::vector<int>{1, 2}));
  EXPECT_EQ(service->sent[1].frame, service->sent[0].frame + 1);
  EXPECT_FALSE(service->_isQueueChecking);
  EXPECT_TRUE(log.Contains("Analytics [Recording]: Waiting consent set - OK!"));

  // Destroyed outside a quit, it stops listening to the consent answers.
  EXPECT_EQ(consent->OnAnalyticsConsent.listenerCount(), 1u);
  Destroy(object);
  world.Frame();
  EXPECT_EQ(consent->OnAnalyticsConsent.listenerCount(), 0u);
}

// Unlike a fixture that announces the remote services during set-up, this one leaves Announce to
// the test, so the state before the announcement can be checked too.
class FirebaseLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetIdentifier("com.cannonfall.test"); }
  void Announce() {
    // These frames come before the scripted answer, which the assertion requires to be taken.
    world.RunFrames(3);
    ASSERT_TRUE(remote.AnswerDependencies(RemoteConfigService::DependencyStatus::Available));
    world.Frame();
  }
  World world;
  ScriptedRemoteConfigService& remote = world.AddSystem<ScriptedRemoteConfigService>();
  ScriptedAnalyticsService& analytics = world.AddSystem<ScriptedAnalyticsService>();
  LogCapture log;
};

// Events logged before the announcement are held and then sent in logging order. The standard
// item_id and game_id come first, followed by the event's own parameters, with numbers turned into
// text: 42 becomes "42" and 12.5f becomes "12.5".
TEST_F(FirebaseLoggerTest, EventsWaitForTheRemoteServicesAndCarryTheStandardParametersFirst) {
  FirebaseLogger* logger = FirebaseLogger::instance();
  FirebaseInitializer::instance();
  world.Frame();
  logger->SubmitScore(42, true);
  logger->LogLevelComplete(3, 12.5f, "mode", "hard");
  world.RunFrames(2);
  EXPECT_TRUE(analytics.events.empty());
  Announce();
  // One event leaves per frame, so two held events fit into three frames.
  world.RunFrames(3);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "level_complete");
  EXPECT_EQ(analytics.events[0].parameters,
            (std::vector<AnalyticsParameter>{
                {"item_id", int64_t{0}}, {"game_id", "com.cannonfall.test"}, {"score", "42"}}));
  EXPECT_EQ(analytics.events[1].parameters,
            (std::vector<AnalyticsParameter>{{"item_id", int64_t{0}},
                                             {"game_id", "com.cannonfall.test"},
                                             {"item_name", "level_complete"},
                                             {"level", "3"},
                                             {"completition_time", "12.5"},
                                             {"game_mode", "mode"},
                                             {"difficulty", "hard"}}));
  EXPECT_TRUE(log.Contains("FirebaseLogger: Submit firebase stats"));
  EXPECT_TRUE(log.Contains("Analytics [FirebaseLogger]: LogEvent: level_complete"));

  // Ready now: a new event goes out at once.
  logger->SubmitScoreAmount(5, 6, false);
  // No frame has run since the call, so the third event did not pass through the queue routine.
  ASSERT_EQ(analytics.events.size(), 3u);
  EXPECT_EQ(analytics.events[2].parameters.back(), AnalyticsParameter("amount", "6"));
}

// No initializer is created and no dependency answer is given here, so turning isDependencyResolve
// off is enough for the logger to send within the call.
TEST_F(FirebaseLoggerTest, WithoutTheDependencyRuleEventsGoOutBeforeAnyAnnouncement) {
  FirebaseLogger* logger = FirebaseLogger::instance();
  logger->isDependencyResolve = false;
  world.Frame();
  logger->SubmitAmount(7, false);
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].parameters.back(), AnalyticsParameter("amount", "7"));
}

}  // namespace
