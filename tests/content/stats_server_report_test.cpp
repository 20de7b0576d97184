// The level-up report end to end: the main scene on the game's own
// services and curl client, against the real statistics server started as
// a child process on a loopback port — and against servers that fail.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "adnetworks/ad_networks_helper.h"
#include "economy/level_bar.h"
#include "content/game_app.h"
#include "content/scene_builder.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/net/blocking_http.h"
#include "platform/net/http_client.h"
#include "platform/services/usage_analytics.h"
#include "services/firebase_logger.h"
#include "services/firebase_remote_config_controller.h"
#include "services/network_stats_sender.h"
#include "support/temporary_folder.h"
#include "tools/server_process.h"
#include "support/loopback_listener.h"
#include "support/settings_override.h"

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

/// A loopback server that fails on purpose: it answers every request with
/// a 500, or reads it and never answers. Runs on a thread of its own.
class FailingServer {
 public:
  enum class Mode { Error500, Silent };
  explicit FailingServer(Mode mode) : mode_(mode) {
    listener_ = ListenOnLoopback(8, port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FailingServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  void Serve() {
    while (!stopping_) {
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      if (read(client, buffer, sizeof buffer) > 0) ++requests_;
      if (mode_ == Mode::Error500) {
        const char* answer =
            "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\nboom";
        (void)!write(client, answer, std::char_traits<char>::length(answer));
      } else {
        // Hold the connection until the client gives up.
        while (!stopping_ && read(client, buffer, sizeof buffer) > 0) {
        }
      }
      close(client);
    }
  }

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

class StatsServerReportTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::SetStore(prefs.get()); }
  void TearDown() override {
    if (world) world->Shutdown();
    world.reset();
    PlayerPrefs::SetStore(nullptr);
  }
  /// The headless game pointed at `origin`, with short HTTP time-outs.
  void StartGame(const std::string& origin, const std::string& dataDir = {}, Settings settings = {}) {
    settings.Set("statsServerHost", origin);
    settings.Set("httpConnectTimeoutSeconds", int64_t{1});
    settings.Set("httpTimeoutSeconds", int64_t{1});
    settings.Set("consentPublisherIdDefault", std::string("pub-0000000000000000"));
    settingsOverride.Replace(settings);
    Application::SetIdentifier("com.cannonfall.game");
    PlayerPrefs::DeleteAll();  // every run starts at level 0
    PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    Screen::Set(540, 960);
    world = std::make_unique<World>(nullptr, 3);
    GameApp::AddHeadlessSystems(*world, dataDir);
    RegisterGameScenes();
    SceneManager::LoadScene("main");
    world->RunFrames(5);
  }
  /// Fills the level bar: the next frame levels up.
  void LevelUp() {
    LevelBar* bar = LevelBar::_instance.get();
    ASSERT_NE(bar, nullptr);
    bar->destroyedBlocks = bar->allBlocksToUpgrade;
    world->Frame();
    Time::SetTimeScale(1);  // the level-up window would wait for the player
  }
  /// Runs frames until `done` holds or ten seconds of real time have passed.
  template <class Done>
  bool RunUntil(Done done) {
    const auto giveUp = SteadyClock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (SteadyClock::now() > giveUp) return false;
      world->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  int Pending() const { return world->GetSystem<HttpClient>()->pending(); }

  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  SettingsOverride settingsOverride;
  std::unique_ptr<World> world;
  LogCapture log;
};

TEST_F(StatsServerReportTest, ALevelUpInTheGameArrivesAsAStoredReport) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db"});
  StartGame(server.origin());
  LevelUp();
  ASSERT_TRUE(RunUntil([&] { return log.ContainsPart("= Request responce: "); }));

  BlockingHttp http;
  json summary = json::parse(http.Get(server.origin() + "/games/summary").body);
  EXPECT_EQ(summary["reports"], 1);
  EXPECT_EQ(summary["players"], 1);
  EXPECT_EQ(summary["max_level"], 1);
  EXPECT_EQ(summary["levels"]["1"], 1);
  json reports = json::parse(http.Get(server.origin() + "/games/reports").body);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["game_id"], "com.cannonfall.game");
  EXPECT_EQ(reports[0]["gaid"].get<std::string>().size(), 36u);  // the installation's advertising identifier
  EXPECT_EQ(reports[0]["pairs"], json::parse(R"([["score","1"],["is_new_record","True"]])"));
}

TEST_F(StatsServerReportTest, AFailingServerLosesOnlyThatReportAndNeverHoldsAFrame) {
  TemporaryFolder folder;
  ServerProcess good({"--db", folder / "stats.db"});
  FailingServer error500(FailingServer::Mode::Error500);
  FailingServer silent(FailingServer::Mode::Silent);
  struct Case {
    const char* what;
    std::string origin;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(ServerProcess::ClosedPort(folder / "closed.db")),
       "= Request Error: "},
      {"500", error500.origin(), "= Request Error: HTTP 500"},
      {"slower than the time-out", silent.origin(), "= Request Error: "},
  };
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    StartGame(c.origin);
    LevelUp();
    // Frames go on while the report is in flight.
    const int before = Time::frameCount();
    world->RunFrames(3);
    EXPECT_EQ(Time::frameCount(), before + 3);
    ASSERT_TRUE(RunUntil([&] { return log.ContainsPart(c.line); }));
    EXPECT_EQ(Pending(), 0);
    // The next report goes to a working server and is stored: only the failed one is lost.
    NetworkStatsSender* sender = NetworkStatsSender::instance();
    sender->_serverList[NetworkStatsSender::ServerType::newServer] = good.origin() + "/games/";
    LevelUp();
    ASSERT_TRUE(RunUntil([&] { return log.ContainsPart("= Request responce: "); }));
    ++stored;
    json summary = json::parse(BlockingHttp().Get(good.origin() + "/games/summary").body);
    EXPECT_EQ(summary["reports"], stored);
    EXPECT_EQ(summary["max_level"], 2);  // the second level-up of the run
    world->Shutdown();
    world.reset();
  }
  EXPECT_GE(error500.requests(), 1);
  EXPECT_GE(silent.requests(), 1);
}

TEST_F(StatsServerReportTest, TheServersRemoteValuesReachTheGameAndAnOfflineStartKeepsThem) {
  TemporaryFolder folder;
  { std::ofstream(folder / "remote.json") << R"({"inter_delay": "45", "rate_dialog_delay": "3"})"; }
  const std::string dataDir = folder / "data";
  std::filesystem::create_directories(dataDir);
  {
    ServerProcess server({"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
    StartGame(server.origin(), dataDir);
    ASSERT_TRUE(RunUntil([] { return FirebaseRemoteConfigController::instance()->isUpdated(); }));
    EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f), 45.0f);
    EXPECT_EQ(FirebaseRemoteConfigController::GetValue<int32_t>("rate_dialog_delay", 1), 3);
    // The advertising framework reads the same values.
    EXPECT_TRUE(AdNetworks::AdNetworksHelper::IsRemoteUpdated());
    EXPECT_EQ(AdNetworks::AdNetworksHelper::GetRemote<float>("inter_delay", 30.0f), 45.0f);
    world->Shutdown();
    world.reset();
  }
  // The server is gone: the next start reads the values it fetched last time,
  // and announces them, so what waits for the update (the advertising
  // framework's placements and delays) gets them too.
  StartGame("http://127.0.0.1:" + std::to_string(ServerProcess::ClosedPort(folder / "closed.db")), dataDir);
  ASSERT_TRUE(RunUntil([&] { return log.ContainsPart("Fetch failed for unknown reason"); }));
  EXPECT_TRUE(FirebaseRemoteConfigController::instance()->isUpdated());
  EXPECT_TRUE(AdNetworks::AdNetworksHelper::IsRemoteUpdated());
  EXPECT_EQ(FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f), 45.0f);
}

TEST_F(StatsServerReportTest, AnalyticsEventsOfTheGameAndTheEngineReachTheServerInABatch) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db"});
  Settings settings;
  settings.Set("analyticsBatchSize", int64_t{2});
  StartGame(server.origin(), {}, settings);
  ASSERT_TRUE(RunUntil([] { return FirebaseLogger::instance()->isDependencyReady(); }));
  // As consent would; the consent tests show it does.
  UsageAnalytics::Current()->enabled = true;
  FirebaseLogger::instance()->SubmitScore(3, true);
  UsageAnalytics::Current()->CustomEvent("video_request_money");
  BlockingHttp http;
  ASSERT_TRUE(RunUntil([&] {
    return json::parse(http.Get(server.origin() + "/games/summary").body)["analytics_events"] == 2;
  }));
}

}  // namespace
