// Both stores through the same cases: what is stored, the summary and its
// game filter, the dashboard's aggregates, erasure and retention (with a
// clock moved by hand). PostgreSQL is a real cluster started for the test.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <atomic>
#include <thread>

#include "postgres_stats_store.h"
#include "retention_sweeper.h"
#include "sqlite_stats_store.h"
#include "tools/postgres_cluster.h"
#include "tools/server_process.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Takes the score from the pair named "score", as a whole number; without such a pair the score
// stays absent. A value that is not a number makes std::stoll throw, so the cases pass only
// digits, with a sign at most.
ProgressReport Report(const std::string& game, const std::string& gaid, Pairs pairs) {
  ProgressReport report{game, gaid, std::move(pairs), std::nullopt, {}};
  // Reads report.pairs, since the parameter was moved from on the line above.
  for (const auto& [name, value] : report.pairs)
    if (name == "score") report.score = std::stoll(value);
  return report;
}
// The smallest shape that counts as a level: a score and the record flag, with no other pair
// beside them.
ProgressReport LevelUp(const std::string& game, const std::string& gaid, int level) {
  return Report(game, gaid, {{"score", std::to_string(level)}, {"is_new_record", "True"}});
}
// Only for lines known to parse, because the result is dereferenced without a check.
AnalyticsEvent Event(const std::string& line) { return *AnalyticsEvent::FromLine(line); }

// GoogleTest builds a new fixture for each case and backend, so no data passes between tests.
// Stores are locals of the test bodies and are destroyed before the fixture's members, so the
// folder and the cluster outlive every store that uses them.
class StatsStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A new store (a new file, or a new database in the test's cluster).
  std::unique_ptr<StatsStore> Open(const std::string& database = "cases") {
    // The name alone decides the file, so opening the same name twice finds the earlier data.
    if (GetParam() == "sqlite") return std::make_unique<SqliteStatsStore>(folder / (database + ".db"));
    // Started at the first need, so the SQLite runs start no cluster.
    if (!cluster) cluster = std::make_unique<PostgresCluster>();
    // A name gets its database once; a second Open of it reuses the URI and sees what was stored
    // before.
    if (uris.count(database) == 0) uris[database] = cluster->CreateDatabase(database);
    return std::make_unique<PostgresStatsStore>(uris[database]);
  }

  TemporaryFolder folder;
  std::unique_ptr<PostgresCluster> cluster;
  // Database name to connection URI, kept also for tests that need a second connection beside the
  // store's.
  std::map<std::string, std::string> uris;
};

// Five reports from two players in two games, spread over three hours of two days, so that each
// count below differs when the game filter or the grouping goes wrong.
TEST_P(StatsStoreTest, StoresReportsAndSummarisesEachGameAndAll) {
  auto store = Open();
  store->AddReport(LevelUp("game.a", "p1", 1), "2027-01-01T10:15:00.000Z");
  store->AddReport(LevelUp("game.a", "p1", 2), "2027-01-01T10:45:00.000Z");
  store->AddReport(LevelUp("game.a", "p2", 1), "2027-01-01T11:05:00.000Z");
  // No score here: it adds to the reports and to the hour and day, but to no level. The space and
  // the ampersand in the value must come back unchanged.
  store->AddReport(Report("game.a", "p2", {{"type", "fb login&more"}, {"is_new_record", "True"}}),
                   "2027-01-02T09:00:00.000Z");
  store->AddReport(LevelUp("game.b", "p1", 7), "2027-01-02T09:30:00.000Z");
  // One event for each game and one that names no game.
  store->AddAnalytics({Event(R"({"name":"video_request_money","parameters":{"game_id":"game.a"}})"),
                       Event(R"({"name":"video_request_money","parameters":{"game_id":"game.b"}})"),
                       Event(R"({"name":"interstitial_request ","source":"engine"})")},
                      "2027-01-02T09:31:00.000Z");

  StatsSummary all = store->Summary(std::nullopt);
  EXPECT_EQ(all.reports, 5);
  EXPECT_EQ(all.players, 2);  // p1 plays both games: one player
  EXPECT_EQ(all.maxLevel, 7);
  // Level to number of reports: level 1 came from p1 and p2, level 2 and level 7 from p1 alone.
  EXPECT_EQ(all.levels, (std::map<int64_t, int64_t>{{1, 2}, {2, 1}, {7, 1}}));
  EXPECT_EQ(all.analyticsEvents, 3);

  StatsSummary a = store->Summary("game.a");
  EXPECT_EQ(a.reports, 4);
  EXPECT_EQ(a.players, 2);
  EXPECT_EQ(a.maxLevel, 2);
  EXPECT_EQ(a.levels, (std::map<int64_t, int64_t>{{1, 2}, {2, 1}}));
  EXPECT_EQ(a.analyticsEvents, 1);  // the event without a game counts for all games only
  EXPECT_EQ(store->Summary("game.none").reports, 0);

  StatsDashboard board = store->Dashboard("game.a");
  // Hours 10 and 11 of the first day and hour 9 of the second; hours without reports get no entry.
  // The size is asserted, not just expected, because the indexing below depends on it.
  ASSERT_EQ(board.perHour.size(), 3u);
  EXPECT_EQ(board.perHour[0].start, "2027-01-01T10");
  // p1 reported twice in this hour: one player, two reports.
  EXPECT_EQ(board.perHour[0].players, 1);
  EXPECT_EQ(board.perHour[0].reports, 2);
  EXPECT_EQ(board.perHour[2].start, "2027-01-02T09");
  ASSERT_EQ(board.perDay.size(), 2u);
  EXPECT_EQ(board.perDay[0].start, "2027-01-01");
  // Players are distinct within the day, not a sum over its hours: p1 twice and p2 once make two
  // players and three reports.
  EXPECT_EQ(board.perDay[0].players, 2);
  EXPECT_EQ(board.perDay[0].reports, 3);
  EXPECT_EQ(board.funnel, (std::vector<std::pair<int64_t, int64_t>>{{1, 2}, {2, 1}}));
  EXPECT_EQ(board.events, (std::map<std::string, int64_t>{{"video_request_money", 1}}));
  StatsDashboard everything = store->Dashboard(std::nullopt);
  // A funnel entry counts the players who got at least that far in any game. p1's best is 7, so p1
  // counts at 1, 2 and 7, while p2 counts at 1 only. Levels 3 to 6 were never reported and are not
  // listed.
  EXPECT_EQ(everything.funnel, (std::vector<std::pair<int64_t, int64_t>>{{1, 2}, {2, 1}, {7, 1}}));
  EXPECT_EQ(everything.events.at("video_request_money"), 2);
  // On the second day p2 played game.a and p1 played game.b, which makes two only without a
  // filter.
  EXPECT_EQ(everything.perDay.back().players, 2);

  // The newest two reports, the older of them first.
  std::vector<ProgressReport> last = store->Reports(2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].pairs, (Pairs{{"type", "fb login&more"}, {"is_new_record", "True"}}));
  // A report without a score reads back with none, not with zero.
  EXPECT_FALSE(last[0].score);
  EXPECT_EQ(last[1].gameId, "game.b");
  EXPECT_EQ(last[1].score, 7);
  EXPECT_EQ(last[1].receivedAt, "2027-01-02T09:30:00.000Z");

  // The same answers from the stored data after the store is opened again.
  store.reset();
  store = Open();
  EXPECT_EQ(store->Summary(std::nullopt).levels, all.levels);
  EXPECT_EQ(store->Summary("game.a").players, 2);
}

TEST_P(StatsStoreTest, OnlyPlainLevelReportsCountAsLevels) {
  struct Case {
    const char* what;
    Pairs pairs;
    bool level;
  };
  // The level range is 0 to 1000000, both ends included, so the table steps just past the upper
  // end and below the lower one. A pair beyond the score and the flag also keeps a report from
  // being a level.
  const Case cases[] = {
      {"a level-up", {{"score", "3"}, {"is_new_record", "True"}}, true},
      {"level zero", {{"score", "0"}, {"is_new_record", "False"}}, true},
      {"the highest level", {{"score", "1000000"}, {"is_new_record", "True"}}, true},
      {"past the highest level", {{"score", "1000001"}, {"is_new_record", "True"}}, false},
      {"a negative score", {{"score", "-4"}, {"is_new_record", "True"}}, false},
      {"a score with an amount", {{"score", "3"}, {"amount", "50"}, {"is_new_record", "True"}}, false},
      {"an amount", {{"amount", "3"}, {"is_new_record", "True"}}, false},
      {"a custom pair", {{"type", "fb_login"}, {"is_new_record", "True"}}, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets its own database, plain0 to plain7, so the counts below come from one report
    // alone.
    auto store = Open("plain" + std::to_string(index++));
    store->AddReport(Report("game.a", "p1", c.pairs), "2027-01-01T10:00:00.000Z");
    StatsSummary summary = store->Summary("game.a");
    EXPECT_EQ(summary.reports, 1) << c.what;
    // A report that is no level is still stored and counted as a report.
    EXPECT_EQ(summary.levels.size(), c.level ? 1u : 0u) << c.what;
    // Level zero is the odd case: it has an entry in levels, but the funnel starts above zero and
    // stays empty.
    EXPECT_EQ(store->Dashboard(std::nullopt).funnel.size(), c.level && summary.maxLevel > 0 ? 1u : 0u) << c.what;
  }
}

// p1 has reports in two games and is the only one seen on the second day, so erasing must shrink
// counts, lower the maximum and remove whole hours and days.
TEST_P(StatsStoreTest, ErasingAPlayerTakesEveryReportAndEventOfTheirsAndNothingElse) {
  auto store = Open();
  store->AddReport(LevelUp("game.a", "p1", 1), "2027-01-01T10:00:00.000Z");
  store->AddReport(LevelUp("game.a", "p1", 5), "2027-01-01T10:10:00.000Z");
  store->AddReport(LevelUp("game.b", "p1", 2), "2027-01-01T10:20:00.000Z");
  store->AddReport(LevelUp("game.a", "p2", 1), "2027-01-01T10:30:00.000Z");
  store->AddReport(Report("game.a", "p1", {{"type", "fb_login"}, {"is_new_record", "True"}}),
                   "2027-01-02T08:00:00.000Z");
  // An event for p1 by its gaid, one that carries p2's id in its parameters and one with no
  // player; only the first may go.
  store->AddAnalytics({Event(R"({"name":"rate_dialog_show","gaid":"p1","parameters":{"game_id":"game.a"}})"),
                       Event(R"({"name":"rate_dialog_show","parameters":{"advertising_id":"p2"}})"),
                       Event(R"({"name":"rate_dialog_show"})")},
                      "2027-01-01T10:40:00.000Z");

  ErasedCounts erased = store->ErasePlayer("p1");
  // Three level-ups and the custom pair, over both games.
  EXPECT_EQ(erased.reports, 4);
  EXPECT_EQ(erased.events, 1);
  StatsSummary all = store->Summary(std::nullopt);
  EXPECT_EQ(all.reports, 1);
  EXPECT_EQ(all.players, 1);
  // The maximum has to fall from 5 to p2's 1, so it must be worked out again from what is left.
  EXPECT_EQ(all.maxLevel, 1);
  EXPECT_EQ(all.analyticsEvents, 2);
  EXPECT_EQ(store->Summary("game.b").reports, 0);
  StatsDashboard board = store->Dashboard("game.a");
  EXPECT_EQ(board.funnel, (std::vector<std::pair<int64_t, int64_t>>{{1, 1}}));
  // Hour 8 of the second day held only p1's report, so its entry disappears instead of staying at
  // zero; the same goes for that day below.
  ASSERT_EQ(board.perHour.size(), 1u);
  EXPECT_EQ(board.perHour[0].players, 1);
  EXPECT_EQ(board.perHour[0].reports, 1);
  ASSERT_EQ(board.perDay.size(), 1u);
  EXPECT_EQ(board.perDay[0].start, "2027-01-01");
  EXPECT_EQ(board.perDay[0].players, 1);
  // The one event of game.a was p1's, so its name goes too.
  EXPECT_TRUE(board.events.empty());
  for (const ProgressReport& report : store->Reports(100)) EXPECT_NE(report.advertisingId, "p1");

  // A later report of the same id counts again, from nothing.
  store->AddReport(LevelUp("game.a", "p1", 2), "2027-01-01T11:00:00.000Z");
  EXPECT_EQ(store->Summary("game.a").players, 2);
  // p1 now has level 2 only, yet counts at level 1 as well: the funnel goes by the best level,
  // giving two players at 1 and one at 2.
  EXPECT_EQ(store->Dashboard("game.a").funnel, (std::vector<std::pair<int64_t, int64_t>>{{1, 2}, {2, 1}}));
  // An unknown id erases nothing and is no error.
  EXPECT_EQ(store->ErasePlayer("nobody-at-all").reports, 0);
}

TEST_P(StatsStoreTest, RetentionErasesWhatIsOlderThanItsDaysOnceAnHour) {
  auto store = Open();
  store->AddReport(LevelUp("game.a", "old", 4), "2027-01-01T08:00:00.000Z");
  store->AddReport(LevelUp("game.a", "new", 1), "2027-01-03T08:00:00.000Z");
  store->AddAnalytics({Event(R"({"name":"a"})")}, "2027-01-01T08:30:00.000Z");
  store->AddAnalytics({Event(R"({"name":"b"})")}, "2027-01-03T08:30:00.000Z");

  auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20820 + 9));  // 2027-01-02T09:00Z
  // Keeps one day of data. The clock captures `now` by reference, so moving the variable moves the
  // sweeper's time.
  RetentionSweeper sweeper(*store, 1, [&now] { return now; });
  // The first call is always due. The report of 08:00 and the event of 08:30 lie before the
  // cut-off; those of January 3 lie after it.
  auto first = sweeper.SweepIfDue();  // cut-off 2027-01-01T09:00Z
  ASSERT_TRUE(first);
  EXPECT_EQ(first->reports, 1);
  EXPECT_EQ(first->events, 1);
  StatsSummary summary = store->Summary(std::nullopt);
  EXPECT_EQ(summary.reports, 1);
  EXPECT_EQ(summary.players, 1);
  // The erased report held level 4, so the maximum drops with it.
  EXPECT_EQ(summary.maxLevel, 1);
  EXPECT_EQ(summary.analyticsEvents, 1);
  EXPECT_EQ(store->Dashboard(std::nullopt).perDay.size(), 1u);

  now += std::chrono::minutes(59);
  EXPECT_FALSE(sweeper.SweepIfDue());  // not an hour yet
  // The clock now reads 2027-01-04T09:59Z, which puts the cut-off at 2027-01-03T09:59Z, past the
  // remaining report of 08:00.
  now += std::chrono::hours(48);
  auto later = sweeper.SweepIfDue();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->reports, 1);
  EXPECT_EQ(store->Summary(std::nullopt).reports, 0);
  EXPECT_TRUE(store->Dashboard(std::nullopt).perHour.empty());
}

TEST_P(StatsStoreTest, SummariesWhileReportsArriveSeeEachReportWholeOrNotAtAll) {
  auto store = Open();
  constexpr int kWriters = 4, kLevels = 60;
  // Set to the full count before any thread starts, so a reader cannot see zero and stop before
  // the writers have begun.
  std::atomic<int> writing{kWriters};
  std::vector<std::thread> threads;
  for (int writer = 0; writer < kWriters; ++writer)
    threads.emplace_back([&, writer] {
      for (int level = 1; level <= kLevels; ++level)
        store->AddReport(LevelUp("game.a", "p" + std::to_string(writer), level), "2027-01-01T10:00:00.000Z");
      // Only after the writer's last report, so the readers keep going while any report may still
      // arrive.
      --writing;
    });
  // Shared by both readers, hence atomic; they are checked after the threads have joined.
  std::atomic<int> torn{0}, backwards{0}, seen{0};
  for (int reader = 0; reader < 2; ++reader)
    threads.emplace_back([&] {
      int64_t last = 0;
      while (writing > 0) {
        StatsSummary summary = store->Summary("game.a");
        int64_t levels = 0;
        for (auto [level, count] : summary.levels) levels += count;
        // Every report is a level-up: the counts agree in every snapshot.
        if (levels != summary.reports || summary.players > kWriters) ++torn;
        // Nothing is erased here, so one reader's successive totals may stay equal or grow, but
        // not shrink.
        if (summary.reports < last) ++backwards;
        last = summary.reports;
        ++seen;
      }
    });
  // The threads use this function's locals by reference, so they must end before it returns.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  // Without at least one summary taken during the writes, the two checks above would pass without
  // proving anything.
  EXPECT_GT(seen, 0);
  StatsSummary done = store->Summary(std::nullopt);
  EXPECT_EQ(done.reports, kWriters * kLevels);
  EXPECT_EQ(done.players, kWriters);
  EXPECT_EQ(done.levels.size(), static_cast<size_t>(kLevels));
  // Every writer reports each level once, so the top level has one report from each of the four.
  EXPECT_EQ(done.levels.at(kLevels), kWriters);
}

// Another writer holds a transaction open on the aggregates (as a long
// write would): the summary answers from the last committed state at once.
TEST_P(StatsStoreTest, ASummaryDoesNotWaitForAWriteInProgress) {
  auto store = Open();
  store->AddReport(LevelUp("game.a", "p1", 1), "2027-01-01T10:00:00.000Z");
  // An uncommitted value that leaked into a summary would show as 101 instead of 1. With no WHERE
  // clause, the update holds every row of the table.
  const char* hold = "UPDATE scope_totals SET reports = reports + 100";
  if (GetParam() == "sqlite") {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "cases.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, instead of at the first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, hold, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(store->Summary(std::nullopt).reports, 1);
    // Undone, so the added hundred never becomes part of the data.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  } else {
    // A second connection to the very database that Open created under this name.
    PGconn* other = PQconnectdb(uris.at("cases").c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    PQclear(PQexec(other, "BEGIN"));
    PGresult* held = PQexec(other, hold);
    EXPECT_EQ(PQresultStatus(held), PGRES_COMMAND_OK);
    PQclear(held);
    EXPECT_EQ(store->Summary(std::nullopt).reports, 1);
    // The dashboard carries a summary of its own, which must not wait either.
    EXPECT_EQ(store->Dashboard("game.a").summary.reports, 1);
    PQclear(PQexec(other, "ROLLBACK"));
    PQfinish(other);
  }
}

// The value selects the backend in Open and also ends the test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StatsStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// A database file of the server before the summaries were kept: its reports
// and events count in the new summary at once.
TEST(SqliteStatsStoreTest, AFileOfTheEarlierServerIsCountedWhole) {
  TemporaryFolder folder;
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "old.db").c_str(), &old), SQLITE_OK);
  // Tables and rows written by hand, with no aggregates. Report 3 has a score of 9 in its own row,
  // and only its "amount" pair tells that this is no level, so counting has to look at the pairs
  // too.
  ASSERT_EQ(sqlite3_exec(old,
                         "CREATE TABLE reports (id INTEGER PRIMARY KEY, game_id TEXT NOT NULL, gaid TEXT NOT NULL,"
                         " score INTEGER, received_at TEXT NOT NULL);"
                         "CREATE TABLE report_pairs (report_id INTEGER NOT NULL REFERENCES reports(id),"
                         " position INTEGER NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,"
                         " PRIMARY KEY (report_id, position));"
                         "CREATE TABLE analytics_events (id INTEGER PRIMARY KEY, line TEXT NOT NULL,"
                         " received_at TEXT NOT NULL);"
                         "INSERT INTO reports VALUES (1, 'g', 'p1', 1, '2026-12-30T10:00:00.000Z');"
                         "INSERT INTO report_pairs VALUES (1, 0, 'score', '1'), (1, 1, 'is_new_record', 'True');"
                         "INSERT INTO reports VALUES (2, 'g', 'p1', 2, '2026-12-30T11:00:00.000Z');"
                         "INSERT INTO report_pairs VALUES (2, 0, 'score', '2'), (2, 1, 'is_new_record', 'True');"
                         "INSERT INTO reports VALUES (3, 'g', 'p2', 9, '2026-12-31T11:00:00.000Z');"
                         "INSERT INTO report_pairs VALUES (3, 0, 'score', '9'), (3, 1, 'amount', '5'),"
                         " (3, 2, 'is_new_record', 'True');"
                         "INSERT INTO analytics_events VALUES (1, '{\"name\":\"video_request_tap\","
                         "\"parameters\":{\"game_id\":\"g\"}}', '2026-12-31T11:00:00.000Z');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed first, so the store opens a file that no other connection holds.
  sqlite3_close(old);

  SqliteStatsStore store(folder / "old.db");
  StatsSummary summary = store.Summary("g");
  EXPECT_EQ(summary.reports, 3);
  EXPECT_EQ(summary.players, 2);
  EXPECT_EQ(summary.maxLevel, 2);  // the score with an amount is no level
  EXPECT_EQ(summary.levels, (std::map<int64_t, int64_t>{{1, 1}, {2, 1}}));
  EXPECT_EQ(summary.analyticsEvents, 1);
  StatsDashboard board = store.Dashboard("g");
  EXPECT_EQ(board.perDay.size(), 2u);
  EXPECT_EQ(board.events.at("video_request_tap"), 1);
  // Erasing also reaches the rows that were there before the store opened the file.
  EXPECT_EQ(store.ErasePlayer("p1").reports, 2);
}

}  // namespace

namespace {

// Reports that never stop coming keep a passive checkpoint from ever copying
// the whole log, so without a limit the log file grows for as long as the
// server runs (tens of gigabytes over a large preload).
TEST(SqliteStatsStoreTest, TheWriteAheadLogIsEmptiedOnceItOutgrowsItsLimit) {
  TemporaryFolder folder;
  const int64_t limit = 256 * 1024;
  SqliteStatsStore store(folder / "busy.db", limit);
  // SQLite keeps the log beside the database, under its name with "-wal" added.
  const std::string log = folder / "busy.db-wal";
  // Writes 200 reports at least, then goes on until the log is larger than the limit; its size is
  // first read after those 200.
  for (int report = 0; report < 200 || std::filesystem::file_size(log) <= static_cast<uintmax_t>(limit); ++report) {
    // Ends the loop with a failure if the log never grows that far.
    ASSERT_LT(report, 100000) << "the log never outgrew its limit";
    store.AddReport(LevelUp("game.a", "p" + std::to_string(report), report % 50), "2027-01-01T10:00:00.000Z");
  }

  const int64_t stored = store.Summary("game.a").reports;
  ASSERT_GT(stored, 1);
  store.CheckpointNow();

  // Reading the size throws when the file is missing, so the log must shrink but still exist.
  EXPECT_LE(std::filesystem::file_size(log), static_cast<uintmax_t>(limit));
  store.AddReport(LevelUp("game.a", "after", 1), "2027-01-01T10:00:00.000Z");
  EXPECT_EQ(store.Summary("game.a").reports, stored + 1);  // nothing lost in the emptied log
}

}  // namespace
