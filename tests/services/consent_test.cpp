// Consent: the plugin call after start-up, the two answers by name in every
// letter case, repeated answers, the wait for a network, the default
// publisher identifier and the second copy that removes itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "support/scripted_advertising_id_service.h"
#include "support/scripted_analytics_service.h"
#include "support/scripted_http_client.h"
#include "support/scripted_plugin_bridge.h"
#include "support/scripted_reachability.h"
#include "platform/engine/application.h"
#include "platform/services/usage_analytics.h"
#include "services/firebase_logger.h"
#include "services/gdpr_consent.h"
#include "services/network_stats_sender.h"
#include "support/settings_override.h"

namespace {

// The fixture places this in the default-publisher setting; tests compare against it to see
// whether the component fell back to the default.
constexpr const char* kDefaultPublisher = "pub-1234567890123456";

class ConsentTest : public ::testing::Test {
 protected:
  // Each test gets its own in-memory store, so no stored analytics switch carries over from
  // another test.
  void SetUp() override { PlayerPrefs::SetStore(store.get()); }
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
  SettingsOverride publisher{GDPRConsent::kPublisherIdDefaultSetting, kDefaultPublisher};
  // The parameter hides the fixture member of the same name. The object is activated after
  // publisherID is set because the identifier is examined on waking, and a blank one is replaced
  // at that point.
  GDPRConsent* Make(const std::string& publisher = "pub-0000000000000042") {
    GameObject* object = GameObject::Create("GDPR");
    object->SetActive(false);
    auto* consent = object->AddComponent<GDPRConsent>();
    consent->publisherID = publisher;
    object->SetActive(true);
    return consent;
  }
  /// Runs frames until the plugin has been asked (at most `limit`).
  void RunUntilAsked(int limit = 60) {
    // Stops at the first plugin call. The limit ends the loop even if the plugin is never asked
    // and reports nothing itself, so callers that depend on the call check bridge.calls
    // afterwards.
    for (int i = 0; i < limit && bridge.calls.empty(); ++i) world.Frame();
  }

  // Declared before the world so that it is destroyed after it; the systems below are references
  // into that world.
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  World world;
  ScriptedPluginBridge& bridge = world.AddSystem<ScriptedPluginBridge>();
  ScriptedReachability& reachability = world.AddSystem<ScriptedReachability>();
  UsageAnalytics& usage = world.AddSystem<UsageAnalytics>();
  LogCapture log;
};

// The call carries the publisher identifier and the object's new name. That name is the address to
// which the answers are later sent as messages, so the plugin has to receive it after the
// renaming.
TEST_F(ConsentTest, ThePluginIsAskedAfterATenthOfARealSecondWithThePublisherAndTheRenamedObject) {
  GDPRConsent* consent = Make();
  const std::string name = consent->gameObject()->name;
  EXPECT_EQ(name.rfind("GDPR_", 0), 0u) << name;
  // Scaled game time stands still at zero, so a wait measured in game time would not end.
  Time::SetTimeScale(0);  // real time: a stopped game still asks
  world.Frame();
  EXPECT_TRUE(bridge.calls.empty());
  RunUntilAsked();
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_GE(Time::realtimeSinceStartup(), 0.1f);
  EXPECT_EQ(bridge.calls[0].className, "com.dunmo.unitypluginsharing.GDPRConsent");
  EXPECT_EQ(bridge.calls[0].method, "GetUserConsent");
  EXPECT_EQ(bridge.calls[0].arguments, (std::vector<std::string>{"pub-0000000000000042", name}));
  EXPECT_TRUE(log.Contains("GDPRConsent: Get consent!"));
  EXPECT_TRUE(log.Contains("GDPRConsent [static]: called for publisherId:pub-0000000000000042"));
  EXPECT_TRUE(log.Contains("GDPRConsent: static getConsent called for plugin. Name = " + name));
  // Half a second of further frames gives a repeated request the chance to show up.
  world.RunFrames(30);
  EXPECT_EQ(bridge.calls.size(), 1u);  // once per run
}

// The comparison takes the whole string and ignores letter case alone: "tRuE" is consent, while "
// true" with a leading space and "truee" with an extra letter are refusals, as is an empty answer.
TEST_F(ConsentTest, OnlyTrueInSomeLetterCaseMeansConsent) {
  struct Case {
    std::string value;
    bool consent;
  };
  const std::vector<Case> cases = {{"true", true},   {"TRUE", true},  {"tRuE", true}, {"True", true},
                                   {"yes", false},   {"1", false},    {"", false},    {" true", false},
                                   {"false", false}, {"truee", false}};
  GDPRConsent* consent = Make();
  RunUntilAsked();
  const std::string name = consent->gameObject()->name;
  // All cases run against the same component, so each answer also has to replace the one before
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(SendMessage(name, "submitUserConsentAds", c.value));
    ASSERT_TRUE(SendMessage(name, "submitUserConsentAnalytics", c.value));
    // The Set flags say that an answer has arrived, not what it was, so they are true for refusals
    // as well.
    EXPECT_TRUE(consent->_isConsentAdsSet());
    EXPECT_TRUE(consent->_isConsentAnalyticsSet());
    EXPECT_EQ(consent->_isConsentAds(), c.consent);
    EXPECT_EQ(consent->_isConsentAnalytics(), c.consent);
    // The engine's usage analytics and its device statistics both follow the analytics answer.
    EXPECT_EQ(usage.enabled, c.consent);
    EXPECT_EQ(usage.deviceStatsEnabled, c.consent);
  }
  EXPECT_TRUE(log.Contains("GDPRConsent: submitUserConsentAds called with value:TRUE"));
}

// There are two listener lists for each answer, whose names differ only in the case of the first
// letter: onAdsConsent for the scene and OnAdsConsent for code. For one answer the scene list is
// called before the code list.
TEST_F(ConsentTest, MixedAndRepeatedAnswersRaiseEveryTimeSceneListenersFirstAndTheLastWins) {
  GDPRConsent* consent = Make();
  std::vector<std::string> heard;
  consent->onAdsConsent.Add([&](bool v) { heard.push_back(std::string("scene ads ") + (v ? "1" : "0")); });
  consent->OnAdsConsent.Add([&](bool v) { heard.push_back(std::string("code ads ") + (v ? "1" : "0")); });
  consent->onAnalyticsConsent.Add(
      [&](bool v) { heard.push_back(std::string("scene analytics ") + (v ? "1" : "0")); });
  consent->OnAnalyticsConsent.Add(
      [&](bool v) { heard.push_back(std::string("code analytics ") + (v ? "1" : "0")); });
  RunUntilAsked();
  const std::string name = consent->gameObject()->name;

  SendMessage(name, "submitUserConsentAds", "TRUE");
  // "yes" is not "true" and so counts as a refusal. Ads were granted just before, and the usage
  // analytics still stay off, so that switch does not depend on the ads answer.
  SendMessage(name, "submitUserConsentAnalytics", "yes");
  EXPECT_TRUE(consent->_isConsentAds());
  EXPECT_FALSE(consent->_isConsentAnalytics());
  EXPECT_FALSE(usage.enabled);

  // Repeats the refusal without changing anything, yet the listeners are called again; this is the
  // second pair of analytics zeros in the expected list.
  SendMessage(name, "submitUserConsentAnalytics", "false");
  SendMessage(name, "submitUserConsentAnalytics", "true");
  EXPECT_TRUE(consent->_isConsentAnalytics());
  EXPECT_TRUE(usage.enabled);
  // Four answers reach two listeners each, which makes the eight entries.
  EXPECT_EQ(heard, (std::vector<std::string>{"scene ads 1", "code ads 1", "scene analytics 0",
                                             "code analytics 0", "scene analytics 0", "code analytics 0",
                                             "scene analytics 1", "code analytics 1"}));
}

// With no network at the first test, the component tests again every five seconds and asks the
// plugin in the frame in which a test succeeds. A network that returns between two tests is not
// noticed until the next one.
TEST_F(ConsentTest, OfflineAtStartThePluginIsAskedInTheFrameAFiveSecondTestFindsANetwork) {
  // Set before the component exists, so that its very first test already fails.
  reachability.reachability = NetworkReachability::NotReachable;
  Make();
  world.RunGameSeconds(12);  // tests at 0.1 s, ~5.1 s and ~10.1 s: all offline
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_TRUE(log.Contains("GDPRConsent: No internet connection!"));
  EXPECT_TRUE(log.Contains("GDPRConsent: Start waiting for internet connection"));
  int checks = 0;
  for (const std::string& line : log.Lines()) checks += line == "GDPRConsent: Check internet connection...";
  EXPECT_EQ(checks, 3);

  // The network returns at about 12 seconds and the next test is due at about 15.1, so some three
  // seconds pass without a request.
  reachability.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  int framesUntilAsked = 0;
  // The frame limit keeps the loop from running forever if the request never comes; the assertion
  // after it then fails.
  while (bridge.calls.empty() && framesUntilAsked < 600) {
    world.Frame();
    ++framesUntilAsked;
    // Asked exactly when the next round tests, never in between.
    if (bridge.calls.empty()) {
      EXPECT_FALSE(log.Contains("GDPRConsent: Internet connection wait - OK!"));
    }
  }
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_TRUE(log.Contains("GDPRConsent: Internet connection wait - OK!"));
  // Three failed rounds put the next one at 0.1 plus 3 times 5 seconds. The tolerance is three
  // frames at 60 frames a second.
  EXPECT_NEAR(Time::time(), 15.1, 0.05);
}

TEST_F(ConsentTest, ABlankPublisherIdentifierIsReplacedByTheDefaultWithAWarning) {
  // Spaces alone count as blank, so a check for an empty string would not be enough. The
  // replacement is visible right after Make, before a frame has run.
  GDPRConsent* consent = Make("    ");
  EXPECT_EQ(consent->publisherID, kDefaultPublisher);
  EXPECT_TRUE(log.Contains("USE DEFAULT GDPR PULISHER ID"));
  RunUntilAsked();
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].arguments[0], kDefaultPublisher);
}

// The first component keeps the singleton and its persistent object. The second must not take over
// the name, since the plugin's answers are addressed by it.
TEST_F(ConsentTest, ASecondCopyRemovesItsObjectAndThePluginStillAddressesTheFirst) {
  GDPRConsent* first = Make();
  const std::string firstName = first->gameObject()->name;
  GameObject* second = GameObject::Create("GDPR");
  // This object is active, so the component wakes as soon as it is added, while the first one is
  // already registered.
  second->AddComponent<GDPRConsent>();
  world.Frame();
  EXPECT_EQ(GDPRConsent::instance(), first);
  EXPECT_TRUE(first->gameObject()->isPersistent());
  EXPECT_EQ(GameObject::Find(firstName), first->gameObject());
  RunUntilAsked();
  // Extra frames allow for a late second request; the single call has to carry the first object's
  // name.
  world.RunFrames(10);
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].arguments[1], firstName);
}

// Before the plugin answers, the stored switch decides. The value 1 alone means on: a missing key,
// 0 and 7 all leave the analytics off.
TEST(ConsentStart, UsageAnalyticsStartFromTheLastRunsSwitchUntilThePluginAnswers) {
  struct Case {
    const char* what;
    std::optional<int32_t> stored;  // none: nothing stored, as the game never stores it
    bool on;
  };
  const std::vector<Case> cases = {
      {"absent", std::nullopt, false}, {"one", 1, true}, {"zero", 0, false}, {"other", 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(store.get());
    if (c.stored) PlayerPrefs::SetInt("_isAnalyticsEnabledLastTime", *c.stored);
    {
      // The world lives in an inner block so that it is destroyed while its store is still
      // attached and alive.
      World world;
      auto& usage = world.AddSystem<UsageAnalytics>();
      // Both switches start at the opposite of the expected value, so the checks pass only if the
      // component writes each of them on waking.
      usage.enabled = usage.deviceStatsEnabled = !c.on;
      GameObject::Create("GDPR")->AddComponent<GDPRConsent>();
      EXPECT_EQ(usage.enabled, c.on);
      EXPECT_EQ(usage.deviceStatsEnabled, c.on);
      EXPECT_EQ(usage.CustomEvent("video_request_money"), c.on);
      EXPECT_EQ(GDPRConsent::isAnalyticsEnabledLastTime(), c.on);
    }
    PlayerPrefs::SetStore(nullptr);
  }
  auto store = PreferenceStore::InMemory();
  PlayerPrefs::SetStore(store.get());
  GDPRConsent::SetAnalyticsEnabledLastTime(true);
  EXPECT_EQ(PlayerPrefs::GetInt("_isAnalyticsEnabledLastTime"), 1);
  GDPRConsent::SetAnalyticsEnabledLastTime(false);
  // The default of 5 tells a stored 0 from a missing key, which would return 5.
  EXPECT_EQ(PlayerPrefs::GetInt("_isAnalyticsEnabledLastTime", 5), 0);
  PlayerPrefs::SetStore(nullptr);
}

// The player's analytics answer holds for every source of events: the game's
// own (the analytics logger and the statistics reports) as well as the
// engine's usage analytics. Events logged before the answer wait for it.
TEST(ConsentForEverySource, ARefusalKeepsEveryEventInAndAGrantLetsThemAllOut) {
  // Each case holds the number of events expected from each of the three sources under one
  // analytics answer.
  struct Case {
    const char* answer;
    std::size_t loggerEvents;
    std::size_t reports;
    int usageEvents;
  };
  // The logger and the reports are given one event before the answer and one after, so a grant
  // lets out two of each. The usage analytics get a single event, after the answer. "no" is
  // refused for not being "true".
  const Case cases[] = {{"false", 0, 0, 0}, {"no", 0, 0, 0}, {"TRUE", 2, 2, 1}};
  Application::SetIdentifier("com.cannonfall.test");
  // The statistics reports get a server setting here, and their requests are counted in the
  // scripted client.
  SettingsOverride server("statsServerHost", "http://127.0.0.1:8787");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    auto store = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(store.get());
    {
      World world;
      auto& usage = world.AddSystem<UsageAnalytics>();
      auto& analytics = world.AddSystem<ScriptedAnalyticsService>();
      auto& http = world.AddSystem<ScriptedHttpClient>();
      auto& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
      GDPRConsent* consent = GameObject::Create("GDPR")->AddComponent<GDPRConsent>();
      FirebaseLogger* logger = FirebaseLogger::instance();
      // Takes away the logger's wait for the remote services, so consent is the one condition left
      // to hold its events.
      logger->isDependencyResolve = false;
      NetworkStatsSender* stats = NetworkStatsSender::instance();
      world.Frame();
      // Logged while no answer exists: a grant must still deliver these, and a refusal must keep
      // them in.
      logger->SubmitScore(1, false);  // before the answer
      stats->SubmitScore(1, false);
      consent->submitUserConsentAnalytics(c.answer);
      advertising.Answer("ad-1");
      logger->SubmitScore(2, false);  // after it
      stats->SubmitScore(2, false);
      usage.CustomEvent("video_request_money");
      // The logger's queue sends one event per frame, so held events need frames before they can
      // be counted.
      world.RunFrames(5);
      EXPECT_EQ(analytics.events.size(), c.loggerEvents);
      EXPECT_EQ(http.requests().size(), c.reports);
      EXPECT_EQ(usage.eventsSent(), c.usageEvents);
    }
    PlayerPrefs::SetStore(nullptr);
  }
}

// Without an activity the request is dropped with a log line. Both Set flags stay false, which
// keeps "not answered" distinct from a refusal, where they would be true.
TEST_F(ConsentTest, WithoutACurrentActivityThePluginIsNotAskedAndNoAnswerIsSet) {
  bridge.hasActivity = false;
  GDPRConsent* consent = Make();
  // Well past the tenth of a second after which the plugin would normally be asked.
  world.RunFrames(30);
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_TRUE(log.ContainsPart("No parent activity specified"));
  EXPECT_FALSE(consent->_isConsentAdsSet());
  EXPECT_FALSE(consent->_isConsentAnalyticsSet());
}

}  // namespace
