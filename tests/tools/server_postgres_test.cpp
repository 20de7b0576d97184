// Several cannonfall-server processes on one PostgreSQL database, as
// operators run them behind a load balancer: every report is counted once,
// whichever server took it.
#include <gtest/gtest.h>

#include <httplib.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "tools/postgres_cluster.h"
#include "tools/server_process.h"

namespace {

using nlohmann::json;

json Summary(const ServerProcess& server, const std::string& query = "") {
  httplib::Client client(server.origin());
  auto answer = client.Get("/games/summary" + query);
  EXPECT_TRUE(answer && answer->status == 200);
  return answer ? json::parse(answer->body, nullptr, false) : json();
}

TEST(StatsServerPostgres, TwoServersOnOneDatabaseCountEachReportOnce) {
  PostgresCluster cluster;
  const std::string uri = cluster.CreateDatabase("stats");
  ServerProcess first({"--db", uri});
  ServerProcess second({"--db", uri});

  // Eight players level up to 30 at once, each report to one server or the
  // other in turn, and one social login each.
  constexpr int kPlayers = 8, kLevels = 30;
  std::vector<std::thread> players;
  std::atomic<int> refused{0};
  for (int player = 0; player < kPlayers; ++player)
    players.emplace_back([&, player] {
      httplib::Client a(first.origin()), b(second.origin());
      const std::string who = "/games/progress?game_id=com.cannonfall.game&gaid=player-" + std::to_string(player);
      for (int level = 1; level <= kLevels; ++level) {
        auto answer = ((level + player) % 2 == 0 ? a : b).Get(who + "&score=" + std::to_string(level) +
                                                             "&is_new_record=True");
        if (!answer || answer->status != 200) ++refused;
      }
      auto login = (player % 2 == 0 ? a : b).Get(who + "&type=fb_login&is_new_record=True");
      if (!login || login->status != 200) ++refused;
    });
  for (std::thread& player : players) player.join();
  ASSERT_EQ(refused, 0);

  json levels = json::object();
  for (int level = 1; level <= kLevels; ++level) levels[std::to_string(level)] = kPlayers;
  const json expected = {{"reports", kPlayers * (kLevels + 1)},
                         {"players", kPlayers},
                         {"max_level", kLevels},
                         {"levels", levels},
                         {"analytics_events", 0}};
  EXPECT_EQ(Summary(first), expected);
  EXPECT_EQ(Summary(second), expected);
  EXPECT_EQ(Summary(second, "?game_id=com.cannonfall.game"), expected);

  // A third server started later on the same database sees it all too.
  ServerProcess third({"--db", uri});
  EXPECT_EQ(Summary(third), expected);
}

// Three headless games play on their own, two against one server and one
// against the other; every level-up each game counted is stored once.
TEST(StatsServerPostgres, EveryLevelUpOfThreeAutoplaysIsCountedOnce) {
  PostgresCluster cluster;
  const std::string uri = cluster.CreateDatabase("stats");
  ServerProcess first({"--db", uri});
  ServerProcess second({"--db", uri});

  struct Game {
    std::string origin;
    std::string output;
    int exitCode = -1;
  };
  std::vector<Game> games = {{first.origin(), {}, -1}, {second.origin(), {}, -1}, {first.origin(), {}, -1}};
  std::vector<std::thread> runs;
  for (size_t i = 0; i < games.size(); ++i)
    runs.emplace_back([&games, i] {
      ChildProcess game(CANNONFALL_GAME_PROGRAM,
                        {"--headless", "--autoplay", "--seconds", "600", "--seed", std::to_string(11 + i), "--set",
                         "statsServerHost=" + games[i].origin});
      games[i].output = game.ReadAll();
      games[i].exitCode = game.Wait();
    });
  for (std::thread& run : runs) run.join();

  int levelUps = 0;
  for (const Game& game : games) {
    ASSERT_EQ(game.exitCode, 0) << game.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(game.output, found, std::regex(R"(level-ups: (\d+))"))) << game.output;
    levelUps += std::stoi(found[1]);
  }
  ASSERT_GT(levelUps, 0) << "the games must level up for this to show anything";

  // The games send their reports as they play, and each request is answered
  // before the game ends; nothing is left in flight.
  json summary = Summary(second);
  EXPECT_EQ(summary["players"], 3);
  int levelReports = 0;
  for (const auto& [level, count] : summary["levels"].items()) levelReports += count.get<int>();
  EXPECT_EQ(levelReports, levelUps);
  EXPECT_EQ(summary, Summary(first));
}

}  // namespace
