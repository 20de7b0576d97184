// The desktop backends of the outside services: remote values fetched over
// HTTP and cached for an offline start, analytics as JSON lines with
// rotation and batches, the consent plugin's storage and form, and the
// advertising identifier kept per installation.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/world.h"
#include "support/loopback_listener.h"
#include "support/scripted_http_client.h"
#include "platform/net/blocking_http.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/desktop/desktop_advertising_id_service.h"
#include "platform/services/desktop/desktop_analytics_service.h"
#include "platform/services/desktop/desktop_consent_plugin.h"
#include "platform/services/desktop/desktop_plugin_bridge.h"
#include "platform/services/desktop/desktop_remote_config_service.h"
#include "platform/services/usage_analytics.h"
#include "platform/engine/owner_only_file.h"

namespace {

namespace fs = std::filesystem;
using TaskState = RemoteConfigService::TaskState;

/// A fresh directory under the system's temporary one, removed afterwards.
class TempDir {
 public:
  // The name comes from the running test, so an instance can be made only while a test runs, and
  // two alive in one test would share a folder. Loops that make one per round rely on the previous
  // one being destroyed first. Clearing the path first removes what an aborted run left behind.
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("cannonfall-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

std::vector<std::string> ReadLines(const std::string& path) {
  // A file that cannot be opened gives no lines, so a missing file shows up as a wrong count in
  // the caller.
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Fetches once and waits for the worker; returns how the task ended and on which thread.
std::pair<TaskState, std::thread::id> FetchNow(DesktopRemoteConfigService& service) {
  std::optional<TaskState> state;
  std::thread::id on;
  // The callback writes this function's locals from the worker, so the wait below must come before
  // they are read or go out of scope. Zero is passed by the throttling tests too, which leaves
  // options.minimumFetchInterval as the limit they measure.
  service.FetchAsync(std::chrono::seconds(0), [&](TaskState s) {
    state = s;
    on = std::this_thread::get_id();
  });
  service.WaitForWorkers();
  // value() throws if the callback never ran, so a fetch that reports nothing fails the test
  // instead of passing as some default state.
  return {state.value(), on};
}

TEST(DesktopRemoteConfig, AFetchOnAWorkerReadsTheObjectAndAnOfflineStartReadsTheCache) {
  TempDir dir;
  std::vector<std::string> asked;
  DesktopRemoteConfigService::Options options;
  options.url = "http://127.0.0.1:9/remote-config";
  options.cachePath = dir.File("remote_config.json");
  // This runs on the worker; reading asked afterwards is in order only because FetchNow waits for
  // the worker first.
  options.get = [&](const std::string& url) {
    asked.push_back(url);
    return HttpResponse{200, R"({"inter_delay":"45","first_inter_delay":60,"flag":true})", ""};
  };
  {
    DesktopRemoteConfigService service(options);
    auto [state, thread] = FetchNow(service);
    EXPECT_EQ(state, TaskState::Completed);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(asked, std::vector<std::string>{"http://127.0.0.1:9/remote-config"});
    EXPECT_EQ(service.Info().lastFetchStatus, RemoteConfigService::LastFetchStatus::Success);
    EXPECT_EQ(service.GetValue("inter_delay").StringValue(), "");  // not yet activated
    ASSERT_TRUE(service.ActivateFetched());
    EXPECT_EQ(service.GetValue("inter_delay").StringValue(), "45");
    // The JSON holds the number 60 and the flag true, yet both become readable values: the number
    // reads back as the text "60".
    EXPECT_EQ(service.GetValue("first_inter_delay").StringValue(), "60");
    EXPECT_EQ(service.GetValue("flag").source(), RemoteConfigValue::Source::Remote);
  }
  // The next start has no network: the cached values are read until a fetch succeeds.
  options.get = [](const std::string&) { return HttpResponse{0, "", "Couldn't connect to server"}; };
  DesktopRemoteConfigService offline(options);
  offline.SetDefaults({{"inter_delay", std::string("30")}, {"rate_dialog_delay", std::string("3")}});
  // The cached 45 wins over the default 30, while rate_dialog_delay, which the cache lacks, falls
  // through to its default.
  EXPECT_EQ(offline.GetValue("inter_delay").StringValue(), "45");
  EXPECT_EQ(offline.GetValue("rate_dialog_delay").source(), RemoteConfigValue::Source::Default);
  EXPECT_EQ(FetchNow(offline).first, TaskState::Faulted);
  EXPECT_EQ(offline.Info().lastFetchFailureReason, RemoteConfigService::FetchFailureReason::Error);
  // The failed fetch left nothing to activate, and the check after it shows that the cached value
  // survives the failure.
  EXPECT_FALSE(offline.ActivateFetched());
  EXPECT_EQ(offline.GetValue("inter_delay").StringValue(), "45");
}

TEST(DesktopRemoteConfig, AnswersThatAreNotAnObjectOfTextsFailAndChangeNothing) {
  // The four answers fail for different reasons: an array at the top, an object nested as a value,
  // text that does not parse, and a well-formed object under status 500.
  for (const HttpResponse& answer :
       {HttpResponse{200, "[1,2]", ""}, HttpResponse{200, "{\"a\":{\"b\":1}}", ""},
        HttpResponse{200, "not json", ""}, HttpResponse{500, "{}", ""}}) {
    SCOPED_TRACE(answer.body);
    TempDir dir;
    DesktopRemoteConfigService::Options options;
    options.url = "http://127.0.0.1:9/remote-config";
    options.cachePath = dir.File("remote_config.json");
    options.get = [&](const std::string&) { return answer; };
    DesktopRemoteConfigService service(options);
    EXPECT_EQ(FetchNow(service).first, TaskState::Faulted);
    EXPECT_FALSE(service.ActivateFetched());
    // No cache file may appear, or the next start would read values from a rejected answer.
    EXPECT_FALSE(fs::exists(options.cachePath));
  }
}

TEST(DesktopRemoteConfig, FetchesInsideTheMinimumIntervalAreThrottledUntilItsEnd) {
  // The service reads this variable through the reference captured in options.now, so adding to it
  // moves the service's clock. It is changed only between fetches, when FetchNow has already
  // waited for the worker.
  auto now = RemoteConfigService::Clock::time_point(std::chrono::hours(1000));
  int gets = 0;
  DesktopRemoteConfigService::Options options;
  options.url = "http://127.0.0.1:9/remote-config";
  options.minimumFetchInterval = std::chrono::seconds(3600);
  options.now = [&] { return now; };
  options.get = [&](const std::string&) {
    ++gets;
    return HttpResponse{200, "{}", ""};
  };
  DesktopRemoteConfigService service(options);
  EXPECT_EQ(FetchNow(service).first, TaskState::Completed);
  now += std::chrono::seconds(10);
  EXPECT_EQ(FetchNow(service).first, TaskState::Faulted);
  EXPECT_EQ(service.Info().lastFetchFailureReason, RemoteConfigService::FetchFailureReason::Throttled);
  // With the first fetch at T, the clock now stands at T + 10 s; taking the 10 s off again gives
  // T, and throttling ends at T + 3600 s. A refused fetch must not push that end back.
  EXPECT_EQ(service.Info().throttledEndTime, now - std::chrono::seconds(10) + std::chrono::seconds(3600));
  now += std::chrono::seconds(3600);
  EXPECT_EQ(FetchNow(service).first, TaskState::Completed);
  // Three fetches were asked for, at T, T + 10 s and T + 3610 s; the middle one was refused
  // without a request.
  EXPECT_EQ(gets, 2);
}

// The minimum interval holds across restarts: it counts from the fetch time
// kept with the cached values. A cached time ahead of the clock (the clock
// was set back) does not hold fetching back.
TEST(DesktopRemoteConfig, TheMinimumIntervalCountsFromTheCachedFetchTime) {
  struct Case {
    const char* what;
    std::chrono::seconds age;  ///< now minus the cached fetch time
    bool asks;
  };
  const Case cases[] = {
      {"fetched 10 s ago", std::chrono::seconds(10), false},
      {"fetched an hour and a second ago", std::chrono::seconds(3601), true},
      {"fetched in the future", std::chrono::seconds(-7200), true},
  };
  const auto now = RemoteConfigService::Clock::time_point(std::chrono::hours(1000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DesktopRemoteConfigService::Options options;
    options.url = "http://127.0.0.1:9/remote-config";
    options.cachePath = dir.File("remote_config.json");
    options.minimumFetchInterval = std::chrono::seconds(3600);
    options.now = [now] { return now; };
    int gets = 0;
    options.get = [&](const std::string&) {
      ++gets;
      return HttpResponse{200, R"({"inter_delay":"50"})", ""};
    };
    // The cache keeps whole seconds since the epoch. Here now is 3600000, so an age of 10 s is
    // written as 3599990 and throttling ends at 3603590; the negative age writes 3607200, which
    // lies ahead of the clock.
    const auto cached = std::chrono::duration_cast<std::chrono::seconds>((now - c.age).time_since_epoch());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service is constructed.
    std::ofstream(options.cachePath) << R"({"fetchTime":)" << cached.count() << R"(,"values":{"inter_delay":"45"}})";
    DesktopRemoteConfigService service(options);
    EXPECT_EQ(FetchNow(service).first, c.asks ? TaskState::Completed : TaskState::Faulted);
    EXPECT_EQ(gets, c.asks ? 1 : 0);
    if (!c.asks) {
      EXPECT_EQ(service.Info().lastFetchFailureReason, RemoteConfigService::FetchFailureReason::Throttled);
      EXPECT_EQ(service.Info().throttledEndTime, now - c.age + std::chrono::seconds(3600));
    }
    // Even where the fetch brought 50, it has not been activated, so all three cases still read
    // the cached 45.
    EXPECT_EQ(service.GetValue("inter_delay").StringValue(), "45");
  }
}

// Quitting while a fetch waits on a server that took the connection and never
// answers: the service cancels the request before it waits for its worker.
TEST(DesktopRemoteConfig, QuittingCancelsAFetchWaitingOnASilentServer) {
  int port = 0;
  const int listener = ListenOnLoopback(8, port);
  HttpOptions http;
  http.connectTimeoutMs = 5000;
  http.totalTimeoutMs = 5000;  // not cancelled, the fetch would end as an error
  // One canceller is shared by the request and the cancel hook; with separate ones the hook would
  // not reach the waiting request, which would run into its 5 s timeout.
  auto canceller = std::make_shared<RequestCanceller>();
  DesktopRemoteConfigService::Options options;
  options.url = "http://127.0.0.1:" + std::to_string(port) + "/remote-config";
  options.get = [get = BlockingHttp(http, canceller)](const std::string& url) { return get.Get(url); };
  options.cancel = [canceller] { canceller->CancelAll(); };
  std::optional<TaskState> state;
  int connection = -1;
  LogCapture log;
  {
    DesktopRemoteConfigService service(options);
    service.FetchAsync(std::chrono::seconds(0), [&](TaskState s) { state = s; });
    // Blocks until the worker has connected, so the service is destroyed during a request and not
    // before it began. Nothing is ever written to this connection.
    connection = accept(listener, nullptr, nullptr);  // the GET is in flight
    EXPECT_FALSE(state.has_value());
  }  // leaving the scope is the quit
  EXPECT_TRUE(canceller->cancelled());
  // state is declared outside the scope because the callback may still write it while the service
  // is being destroyed. Canceled, not Faulted, tells the quit apart from a timeout.
  EXPECT_EQ(state, TaskState::Canceled);
  EXPECT_TRUE(log.Lines().empty()) << "a quit is nothing to warn about";
  // The sockets are closed only now: closing the connection earlier would end the request by
  // itself and prove nothing about cancelling.
  close(connection);
  close(listener);
}

TEST(AnalyticsEventLog, EventsAreJsonLinesWithParametersInOrderAndTheFileRotates) {
  TempDir dir;
  World world;
  AnalyticsEventLog::Options options;
  options.directory = dir.path();
  options.rotateBytes = 400;
  // A fixed clock makes the time text in the expected lines exact.
  options.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798184280)); };
  // The log is added first because both systems after it are given a reference or pointer to it.
  auto& log = world.AddSystem<AnalyticsEventLog>(options);
  auto& analytics = world.AddSystem<DesktopAnalyticsService>(log);
  auto& usage = world.AddSystem<UsageAnalytics>(&log);

  analytics.LogEvent("level_complete", {{"item_id", int64_t{0}}, {"game_id", "g"}, {"score", "42"}});
  usage.CustomEvent("dropped while off");
  usage.enabled = true;
  usage.CustomEvent("video_request_money");
  const std::vector<std::string> lines = ReadLines(log.path());
  // Three events were logged, but the one sent while usage.enabled was off is dropped and not kept
  // for later, which leaves two lines.
  ASSERT_EQ(lines.size(), 2u);
  // The whole line is compared as text, which pins the order of the parameters as given (item_id
  // before game_id, not alphabetical) and their types: the integer stays a bare 0, the text "42"
  // keeps its quotes.
  EXPECT_EQ(
      lines[0],
      R"({"time":"2026-12-25T07:38:00Z","source":"game","name":"level_complete","parameters":{"item_id":0,"game_id":"g","score":"42"}})");
  EXPECT_EQ(
      lines[1],
      R"({"time":"2026-12-25T07:38:00Z","source":"engine","name":"video_request_money","parameters":{}})");

  // The first two lines take 221 bytes with their line ends and each of these takes 76, so all
  // seven would come to 601 bytes; the limit of 400 is crossed during the loop.
  for (int i = 0; i < 5; ++i) analytics.LogEvent("e" + std::to_string(i), {});
  const std::string rotated = dir.File("analytics.1.jsonl");
  ASSERT_TRUE(fs::exists(rotated));
  EXPECT_LE(fs::file_size(log.path()), 400u);
  // Nothing is lost at the turn: the newest event is in the fresh file.
  EXPECT_NE(ReadLines(log.path()).back().find("\"e4\""), std::string::npos);
}

TEST(AnalyticsEventLog, BatchesArePostedAsJsonLinesAndAFailedOneIsKeptForLater) {
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  AnalyticsEventLog::Options options;
  options.uploadUrl = "http://127.0.0.1:9/analytics";
  // Two triggers are under test: two waiting events send at once, and a smaller batch has to wait
  // for batchSeconds.
  options.batchSize = 2;
  options.batchSeconds = 1;
  auto& log = world.AddSystem<AnalyticsEventLog>(options);
  log.Append("game", "a", {});
  world.Frame();
  EXPECT_TRUE(http.requests().empty());  // one event, not yet waited long enough
  log.Append("game", "b", {{"n", int64_t{1}}});
  world.Frame();
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].method, "POST");
  EXPECT_EQ(http.requests()[0].contentType, "application/x-ndjson");
  const std::vector<std::string> body = [&] {
    std::vector<std::string> lines;
    std::stringstream in(http.requests()[0].body);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line)["name"]);
    return lines;
  }();
  EXPECT_EQ(body, (std::vector<std::string>{"a", "b"}));

  http.Respond(500);
  // The frame after Respond lets the log see the answer; the 500 then leaves both events counted
  // as unsent.
  world.Frame();
  EXPECT_EQ(log.unsent(), 2);
  // Thirty frames stay within the one-second period and seventy pass it, so these counts depend on
  // the step of the world's default clock.
  world.RunFrames(30);  // within the period nothing is retried
  EXPECT_EQ(http.requests().size(), 1u);
  world.RunFrames(40);
  ASSERT_EQ(http.requests().size(), 2u);
  // The retry must repeat the same bytes, so neither event may be lost, doubled or reordered by
  // the failure.
  EXPECT_EQ(http.requests()[1].body, http.requests()[0].body);
  http.Respond(200);
  world.Frame();
  EXPECT_EQ(log.unsent(), 0);
}

/// The event names of a posted batch, in order.
std::vector<std::string> BatchNames(const HttpRequest& request) {
  std::vector<std::string> names;
  std::stringstream in(request.body);
  // parse throws on a line that is not JSON, so a malformed batch fails the calling test.
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

// Events still waiting for their batch at quit are kept on disk and go out
// at the next start; those the server took are not sent again.
TEST(AnalyticsEventLog, UnsentEventsOutliveTheRunAndGoOutOnceAtTheNextStart) {
  TempDir dir;
  AnalyticsEventLog::Options options;
  options.directory = dir.path();
  options.uploadUrl = "http://127.0.0.1:9/analytics";
  // With a period of 1000 s the timer never fires here, so only a full batch of three sends
  // anything: a, b and c go out, while d and e must wait.
  options.batchSize = 3;
  options.batchSeconds = 1000;
  {
    World world;
    auto& http = world.AddSystem<ScriptedHttpClient>();
    auto& log = world.AddSystem<AnalyticsEventLog>(options);
    for (const char* name : {"a", "b", "c"}) log.Append("game", name, {});
    world.Frame();
    ASSERT_EQ(http.requests().size(), 1u);
    http.Respond(200);
    // This frame takes in the 200 before the new events are added; without it a, b and c would
    // still count as unsent.
    world.Frame();
    log.Append("game", "d", {});
    log.Append("engine", "e", {});
    world.Frame();
    EXPECT_EQ(log.unsent(), 2);
  }  // quit with two events waiting
  // A missing file fails this check too, because its permissions are reported as perms::unknown,
  // which has every bit set.
  EXPECT_EQ(fs::status(dir.File("analytics_unsent.jsonl")).permissions() & fs::perms::others_read,
            fs::perms::none);
  {
    World world;
    auto& http = world.AddSystem<ScriptedHttpClient>();
    auto& log = world.AddSystem<AnalyticsEventLog>(options);
    // The two events are back as soon as the system is added, before any frame. The f appended
    // next fills the batch of three, and the expected order shows that older events go first.
    EXPECT_EQ(log.unsent(), 2);
    log.Append("game", "f", {});
    world.Frame();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(BatchNames(http.requests()[0]), (std::vector<std::string>{"d", "e", "f"}));
    http.Respond(200);
    // The answer must be taken in before this world ends, or d, e and f would be kept for the
    // third run.
    world.Frame();
  }
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  auto& log = world.AddSystem<AnalyticsEventLog>(options);
  EXPECT_EQ(log.unsent(), 0);
  world.RunFrames(10);
  EXPECT_TRUE(http.requests().empty());
  // Every event of the three runs is still in the log file, each once.
  EXPECT_EQ(ReadLines(log.path()).size(), 6u);
}

// While the server fails, the wait before the next try doubles up to its
// cap, and the outage is logged once, as is its end.
TEST(AnalyticsEventLog, AFailingServerIsAskedLessAndLessOftenAndTheOutageLoggedOnce) {
  // A step of 1/64 s is exact in binary floating point, so thousands of frames add up without
  // drift and 64 frames are exactly one second.
  World world(std::make_unique<ManualClock>(1.0 / 64.0));
  LogCapture capture;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  AnalyticsEventLog::Options options;
  options.uploadUrl = "http://127.0.0.1:9/analytics";
  options.batchSize = 1;
  options.batchSeconds = 1;
  options.maxRetrySeconds = 8;
  auto& log = world.AddSystem<AnalyticsEventLog>(options);
  log.Append("game", "a", {});
  std::vector<double> tries;
  // The bound of 40 s only stops a hang: the five waits add up to 1 + 2 + 4 + 8 + 8 = 23 s.
  for (int frame = 0; frame < 64 * 40 && tries.size() < 6; ++frame) {
    world.Frame();
    // A grown request count marks a new try. It is answered with 503 at once, so the time to the
    // next try is the log's own wait.
    if (http.requests().size() > tries.size()) {
      tries.push_back(world.time().unscaledTime);
      http.Respond(503);
    }
  }
  ASSERT_EQ(tries.size(), 6u);
  std::vector<double> waits;
  // Rounding takes out the few frames that a request and its answer need.
  for (size_t i = 1; i < tries.size(); ++i) waits.push_back(std::round(tries[i] - tries[i - 1]));
  // The fifth wait would be 16 s by doubling, but maxRetrySeconds holds it at 8.
  EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 8}));
  int outageLines = 0;
  // rfind with position 0 matches only at the start of the line, and the comparison adds 1 for
  // each such line.
  for (const std::string& line : capture.Lines()) outageLines += line.rfind("Analytics: the server does not take", 0) == 0;
  EXPECT_EQ(outageLines, 1);
  // Ten seconds cover the longest wait of eight, so the seventh try falls within the loop.
  for (int frame = 0; frame < 64 * 10 && http.requests().size() == tries.size(); ++frame) world.Frame();
  ASSERT_EQ(http.requests().size(), 7u);
  http.Respond(200);
  world.Frame();
  EXPECT_EQ(log.unsent(), 0);
  EXPECT_TRUE(capture.Contains("Analytics: the server takes events again"));
}

// Plays the game's side of the consent plugin: a receiver object in a world records the messages
// that reach it, so a test can check their order as well as their content. The temporary folder
// stands in for storage that lasts from one run to the next.
class ConsentPluginTest : public ::testing::Test {
 protected:
  /// Receives the plugin's answers by name, as the consent component does.
  class Receiver : public Behaviour<Receiver> {
   public:
    std::vector<std::string> heard;
    void Ads(const std::string& v) { heard.push_back("ads " + v); }
    void Analytics(const std::string& v) { heard.push_back("analytics " + v); }
  };
  void SetUp() override {
    // Messages are sent by text name, so each name has to be tied to a method before the first
    // answer arrives.
    MessageRegistry::Register<Receiver>("submitUserConsentAds", &Receiver::Ads);
    MessageRegistry::Register<Receiver>("submitUserConsentAnalytics", &Receiver::Analytics);
    // The object's name must match the second argument in Ask, since the plugin finds its receiver
    // by that name.
    receiver = GameObject::Create("Consent_7")->AddComponent<Receiver>();
  }
  void Ask(DesktopPluginBridge& bridge) {
    bridge.CallStatic("com.example.Consent", "GetUserConsent", {"pub-0000000000000001", "Consent_7"});
  }
  TempDir dir;
  World world;
  Receiver* receiver = nullptr;
};

TEST_F(ConsentPluginTest, TheFormIsShownOnceItsAnswerIsRememberedAndTheNextRunAnswersFromStorage) {
  DesktopPluginBridge bridge;
  std::vector<DesktopConsentPlugin::Answer> forms;
  DesktopConsentPlugin::Options options;
  options.storagePath = dir.File("consent.json");
  // The answer callback is stored instead of called, which keeps the form open until the test
  // chooses to answer it.
  options.showForm = [&](DesktopConsentPlugin::Answer answer) { forms.push_back(std::move(answer)); };
  DesktopConsentPlugin::Install(bridge, "com.example.Consent", options);
  ASSERT_TRUE(bridge.HasClass("com.example.Consent"));
  Ask(bridge);
  Ask(bridge);  // asked again while the form is up: still one form
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_TRUE(receiver->heard.empty());
  forms[0](true);
  // Both requests made while the form was up are answered, so each message arrives twice, and no
  // frame is needed in between.
  EXPECT_EQ(receiver->heard,
            (std::vector<std::string>{"ads true", "analytics true", "ads true", "analytics true"}));

  // A fresh bridge with the same storagePath acts as the next start; only the file carries the
  // answer over.
  DesktopPluginBridge nextRun;
  DesktopConsentPlugin::Install(nextRun, "com.example.Consent", options);
  receiver->heard.clear();
  Ask(nextRun);
  EXPECT_TRUE(receiver->heard.empty());  // a plugin answers later, never inside the call
  world.Frame();
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"ads true", "analytics true"}));
  EXPECT_EQ(forms.size(), 1u);
}

TEST_F(ConsentPluginTest, AFixedAnswerNeedsNoFormAndIsNotRemembered) {
  DesktopPluginBridge bridge;
  DesktopConsentPlugin::Options options;
  options.storagePath = dir.File("consent.json");
  // False here is a given answer, not the lack of one: the plugin must reply with it and not fall
  // back to the form.
  options.fixedAnswer = false;
  options.showForm = [](DesktopConsentPlugin::Answer) { ADD_FAILURE() << "no form headless"; };
  DesktopConsentPlugin::Install(bridge, "com.example.Consent", options);
  Ask(bridge);
  world.Frame();
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"ads false", "analytics false"}));
  EXPECT_FALSE(fs::exists(options.storagePath));
}

TEST(DesktopAdvertisingId, OneIdentifierPerInstallationAnsweredInALaterFrame) {
  TempDir dir;
  World world;
  std::string first;
  {
    auto& service = world.AddSystem<DesktopAdvertisingIdService>(dir.path());
    service.RequestAdvertisingIdentifierAsync([&](const std::string& id, bool, const std::string& error) {
      first = id;
      EXPECT_TRUE(error.empty());
    });
    // Still empty straight after the request: the callback runs during the frame below and not
    // inside the call.
    EXPECT_TRUE(first.empty());
    world.Frame();
  }
  EXPECT_TRUE(DesktopAdvertisingIdService::IsWellFormed(first)) << first;
  // A second service on the same folder must find the stored identifier, while the one without a
  // folder, on the next line, must come up with its own.
  EXPECT_EQ(DesktopAdvertisingIdService(dir.path()).Identifier(), first);
  EXPECT_NE(DesktopAdvertisingIdService("").Identifier(), first);
  // A damaged file must not be handed out as an identifier; the next service has to answer with a
  // well-formed one.
  std::ofstream(dir.File("advertising_id"), std::ios::trunc) << "garbage";
  EXPECT_TRUE(
      DesktopAdvertisingIdService::IsWellFormed(DesktopAdvertisingIdService(dir.path()).Identifier()));
}

// Every file the game writes into its data directory is its owner's only,
// whatever the umask and the mode of a directory that was there before; a
// file of ours left with a wider mode is narrowed when it is next written.
TEST(DataDirectoryFiles, EveryFileTheGameWritesIsReadableByItsOwnerOnly) {
  struct Case {
    const char* file;
    // A plain function pointer, so the writers capture nothing and learn the folder only from
    // their argument.
    void (*write)(const std::string& dir);
  };
  const Case cases[] = {
      {"advertising_id", [](const std::string& dir) { DesktopAdvertisingIdService(dir).Identifier(); }},
      {"analytics.jsonl",
       [](const std::string& dir) {
         AnalyticsEventLog::Options options;
         options.directory = dir;
         AnalyticsEventLog(options).Append("game", "level_complete", {{"score", "1"}});
       }},
      {"remote_config.json",
       [](const std::string& dir) {
         DesktopRemoteConfigService::Options options;
         options.url = "http://127.0.0.1:9/remote-config";
         options.cachePath = (fs::path(dir) / "remote_config.json").string();
         options.get = [](const std::string&) { return HttpResponse{200, R"({"inter_delay":"45"})", ""}; };
         DesktopRemoteConfigService service(options);
         FetchNow(service);
         service.ActivateFetched();
       }},
      {"consent.json",
       [](const std::string& dir) {
         World world;
         DesktopPluginBridge bridge;
         DesktopConsentPlugin::Options options;
         options.storagePath = (fs::path(dir) / "consent.json").string();
         std::vector<DesktopConsentPlugin::Answer> forms;
         options.showForm = [&](DesktopConsentPlugin::Answer answer) { forms.push_back(std::move(answer)); };
         DesktopConsentPlugin::Install(bridge, "com.example.Consent", options);
         // No object is called "Nobody": only the stored answer matters here, not its delivery.
         bridge.CallStatic("com.example.Consent", "GetUserConsent", {"pub-0000000000000001", "Nobody"});
         ASSERT_EQ(forms.size(), 1u);
         forms[0](false);
       }},
      {"prefs.sqlite",
       [](const std::string& dir) { PreferenceStore::Open(PreferenceStore::PathIn(dir))->SetInt("SOUND", 1); }},
  };
  // The umask belongs to the whole process, so the old one is kept and set again at the end. At
  // zero, a file's mode is exactly what the writing code asks for.
  const mode_t old = umask(0);  // nothing taken away by the umask
  for (const bool existedWide : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (existedWide ? ", found with mode 0644" : ""));
      TempDir dir;
      // The folder is open to others on purpose, so the files' own modes have to keep them out.
      fs::permissions(dir.path(), fs::perms(0755));
      const std::string path = dir.File(c.file);
      if (existedWide) {
        // This file has to be a real database for the store to open it again; the others can start
        // from any text.
        if (std::string(c.file) == "prefs.sqlite")
          PreferenceStore::Open(path)->SetInt("SOUND", 0);  // a save of an older version
        else
          std::ofstream(path) << "{}";
        // Goes over the whole folder, so files the database may have left beside it are widened as
        // well.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::permissions(entry.path(), fs::perms(0644));
      }
      c.write(dir.path());
      ASSERT_TRUE(fs::exists(path));
      // Again every entry is checked, not only the named file. For example, 0600 passes, while
      // 0640 fails on the group's read bit.
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none)
            << entry.path().filename();
      }
    }
  }
  umask(old);
}

TEST(DataDirectoryFiles, MissingFoldersAreMadeForTheirOwnerOnly) {
  TempDir dir;
  // With no umask, the modes below can come only from MakeDirectories.
  const mode_t old = umask(0);
  const std::string nested = dir.File("a/b/c");
  std::string error;
  EXPECT_TRUE(OwnerOnlyFile::MakeDirectories(nested, error)) << error;
  umask(old);
  for (const char* folder : {"a", "a/b", "a/b/c"}) {
    // owner_all is 0700. The two folders made on the way must have it too, not just the last one.
    EXPECT_EQ(fs::status(dir.File(folder)).permissions(), fs::perms::owner_all) << folder;
  }
  // This folder was made before the umask was cleared, so the check relies on a surrounding umask
  // that leaves others the right to read.
  EXPECT_EQ(fs::status(dir.path()).permissions() & fs::perms::others_read, fs::perms::others_read)
      << "a folder that was there keeps its mode";
}

}  // namespace
