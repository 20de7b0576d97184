// The operators' routes of cannonfall-server on both stores: the dashboard's
// data, a player's erasure, and the reports the server refuses.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "tools/postgres_cluster.h"
#include "tools/server_process.h"

namespace {

using nlohmann::json;

// Runs each test once on SQLite and once on PostgreSQL, with a new server and an empty store each
// time, so the counts in a test come from its own requests alone.
class StatsServerAdminTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The same --db option takes a file path or a libpq URI; the path stands unless the parameter
    // asks for PostgreSQL.
    std::string db = folder / "stats.db";
    if (GetParam() == "postgres") {
      cluster = std::make_unique<PostgresCluster>();
      db = cluster->CreateDatabase("stats");
    }
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db});
    client = std::make_unique<httplib::Client>(server->origin());
  }
  int Report(const std::string& query) {
    auto answer = client->Get("/games/progress?" + query);
    // -1 stands for no answer at all. It equals no HTTP status, so the caller's comparison fails
    // without reading a missing answer.
    return answer ? answer->status : -1;
  }
  void Events(const std::string& lines) {
    auto answer = client->Post("/analytics", lines, "application/x-ndjson");
    // This ASSERT leaves Events but not the test, which goes on and fails again at its counts.
    ASSERT_TRUE(answer && answer->status == 200);
  }
  json Get(const std::string& target) {
    auto answer = client->Get(target);
    EXPECT_TRUE(answer && answer->status == 200) << target;
    // With exceptions off, a body that is not JSON gives a discarded value, so the test fails at a
    // comparison or an access and not inside the parser.
    return answer ? json::parse(answer->body, nullptr, false) : json();
  }

  // Destroyed from the last to the first: the client and the server go before the cluster and the
  // folder that hold the server's data.
  TemporaryFolder folder;
  std::unique_ptr<PostgresCluster> cluster;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(StatsServerAdminTest, TheDashboardCountsWhatTheGamesSentForEachGameAndAll) {
  for (int level = 1; level <= 3; ++level)
    EXPECT_EQ(Report("game_id=com.cannonfall.game&gaid=p1&score=" + std::to_string(level) + "&is_new_record=True"),
              200);
  EXPECT_EQ(Report("game_id=com.cannonfall.game&gaid=p2&score=1&is_new_record=True"), 200);
  EXPECT_EQ(Report("game_id=other.game&gaid=p3&score=9&is_new_record=True"), 200);
  // The engine's events carry no game_id, while the consent events do. The name
  // "interstitial_request " ends in a space and is still expected to count as an interstitial.
  Events(R"({"source":"engine","name":"video_request_money","parameters":{}})" "\n"
         R"({"source":"engine","name":"video_request_boost","parameters":{}})" "\n"
         R"({"source":"engine","name":"interstitial_request ","parameters":{}})" "\n"
         R"({"source":"game","name":"consent_accepted","parameters":{"game_id":"com.cannonfall.game"}})" "\n"
         R"({"source":"game","name":"consent_accepted","parameters":{"game_id":"com.cannonfall.game"}})" "\n"
         R"({"source":"game","name":"consent_declined","parameters":{"game_id":"com.cannonfall.game"}})" "\n");

  json all = Get("/games/dashboard");
  EXPECT_EQ(all["summary"], Get("/games/summary"));
  EXPECT_EQ(all["rewarded_videos"], 2);
  EXPECT_EQ(all["interstitials"], 1);
  EXPECT_EQ(all["consent"]["accepted"], 2);
  EXPECT_EQ(all["consent"]["declined"], 1);
  // Two of the three answers accepted, so the rate is about 0.667.
  EXPECT_NEAR(all["consent"]["accept_rate"].get<double>(), 2.0 / 3.0, 1e-9);
  EXPECT_EQ(all["analytics_events"]["video_request_money"], 1);
  // The buckets hold every report (in one hour, or two when the hour
  // turned meanwhile), each named by its start.
  for (const char* buckets : {"per_hour", "per_day"}) {
    int reports = 0;
    for (const json& bucket : all[buckets]) {
      reports += bucket["reports"].get<int>();
      // Only p1, p2 and p3 report, so no bucket can hold more than three players, even when the
      // reports fall into two buckets.
      EXPECT_LE(bucket["players"].get<int>(), 3);
      const std::string start = bucket["start"];
      // An hour reads YYYY-MM-DDTHH:00:00Z, 20 characters, and a day YYYY-MM-DD, 10 characters.
      EXPECT_EQ(start.size(), std::string(buckets) == "per_hour" ? 20u : 10u) << start;
    }
    // Three reports from p1 and one each from p2 and p3.
    EXPECT_EQ(reports, 5) << buckets;
  }
  // The first 13 characters are the date, the T and the hour; what follows must be a full hour in
  // UTC.
  EXPECT_EQ(all["per_hour"].back()["start"].get<std::string>().substr(13), ":00:00Z");
  // A player counts at each listed level up to their highest. p3 reported only level 9 yet counts
  // at 1, 2 and 3 as well, so level 1 has three players and level 2 has p1 and p3. Levels that
  // nobody reported, 4 to 8, get no row.
  EXPECT_EQ(all["level_funnel"], json::parse(R"([{"level":1,"players":3},{"level":2,"players":2},
      {"level":3,"players":2},{"level":9,"players":1}])"));

  json game = Get("/games/dashboard?game_id=com.cannonfall.game");
  EXPECT_EQ(game["summary"], Get("/games/summary?game_id=com.cannonfall.game"));
  EXPECT_EQ(game["summary"]["reports"], 4);
  EXPECT_EQ(game["rewarded_videos"], 0);  // the engine's events name no game
  EXPECT_EQ(game["consent"]["accepted"], 2);
  // Without p3 of the other game, level 1 keeps p1 and p2, and levels 2 and 3 keep p1 alone.
  EXPECT_EQ(game["level_funnel"], json::parse(R"([{"level":1,"players":2},{"level":2,"players":1},
      {"level":3,"players":1}])"));

  // Like the reports, the dashboard's data is not for pages of other origins.
  auto answer = client->Get("/games/dashboard", {{"Origin", "http://192.0.2.1:8080"}});
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin"));
  auto preflight = client->Options("/games/dashboard", {{"Origin", "http://192.0.2.1:8080"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 403);
}

TEST_P(StatsServerAdminTest, ErasingAPlayerAnswersWhatWentAndTheSummaryForgetsThem) {
  EXPECT_EQ(Report("game_id=g&gaid=p1&score=1&is_new_record=True"), 200);
  // A report without a score, which the erasure has to count as well.
  EXPECT_EQ(Report("game_id=g&gaid=p1&type=fb_login&is_new_record=True"), 200);
  EXPECT_EQ(Report("game_id=g&gaid=p2&score=2&is_new_record=True"), 200);
  Events(R"({"name":"rate_dialog_show","gaid":"p1"})" "\n" R"({"name":"rate_dialog_show","gaid":"p2"})" "\n");

  auto erased = client->Delete("/games/players/p1");
  ASSERT_TRUE(erased);
  EXPECT_EQ(erased->status, 200);
  EXPECT_EQ(json::parse(erased->body), json::parse(R"({"erased_reports":2,"erased_events":1})"));
  // Only p2 is left: one report at level 2 and one event.
  EXPECT_EQ(Get("/games/summary"),
            json::parse(R"({"reports":1,"players":1,"max_level":2,"levels":{"2":1},"analytics_events":1})"));
  for (const json& report : Get("/games/reports")) EXPECT_NE(report["gaid"], "p1");

  auto again = client->Delete("/games/players/p1");
  ASSERT_TRUE(again);
  // Erasing a player who is already gone answers with zeros, so the request can be repeated.
  EXPECT_EQ(json::parse(again->body), json::parse(R"({"erased_reports":0,"erased_events":0})"));
}

TEST_P(StatsServerAdminTest, AReportWithoutItsRecordFlagIsRefusedAndNotCounted) {
  // The flag must be present, but its value may be False: the last query differs from the first
  // only by that flag and is stored.
  const std::pair<const char*, int> cases[] = {
      {"game_id=g&gaid=p1&score=4", 400},
      {"game_id=g&gaid=p1&type=fb_login", 400},
      {"game_id=g&gaid=p1", 400},
      {"game_id=g&gaid=p1&score=4&is_new_record=False", 200},
  };
  for (const auto& [query, status] : cases) EXPECT_EQ(Report(query), status) << query;
  EXPECT_EQ(Get("/games/summary")["reports"], 1);
}

// The lambda names each run after its store, so a failure reads .../postgres and not .../1.
INSTANTIATE_TEST_SUITE_P(Backends, StatsServerAdminTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
