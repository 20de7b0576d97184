/*
 * Stores reports and events in one SQLite file together with running counts per scope. Reports
 * pass through the batcher, which calls back to write a batch in one transaction; events and
 * erasures open their own transactions on the same write connection, guarded by writeLock_. Reads
 * borrow a connection from a pool guarded by readersLock_ and see one snapshot. A thread runs a
 * checkpoint about once a second and takes writeLock_ only when the log has outgrown its limit.
 */
#include "sqlite_stats_store.h"

#include <filesystem>

#include "sqlite_schema.h"
#include "store_schema.h"
#include "summary_reader.h"

using store_schema::DayOf;
using store_schema::HourOf;

// A read connection taken from the idle ones (or opened) and given back.
class SqliteStatsStore::ReadLease {
 public:
  // With no idle connection the lease starts empty and opens one at first use, outside the lock,
  // so a slow open holds up no other reader.
  explicit ReadLease(SqliteStatsStore& store) : store_(store) {
    std::lock_guard guard(store.readersLock_);
    if (!store.idleReaders_.empty()) {
      connection_ = std::move(store.idleReaders_.back());
      store.idleReaders_.pop_back();
    }
  }
  ~ReadLease() {
    // Empty when opening failed or was never asked for; there is nothing to give back.
    if (!connection_) return;
    std::lock_guard guard(store_.readersLock_);
    store_.idleReaders_.push_back(std::move(connection_));
  }
  SqliteConnection& operator*() {
    if (!connection_) connection_ = std::make_unique<SqliteConnection>(store_.path_, true);
    return *connection_;
  }

 private:
  SqliteStatsStore& store_;
  std::unique_ptr<SqliteConnection> connection_;
};

namespace {

// The rows of one query, every column as text; run to its end so that no
// statement holds the snapshot after the read.
SqlRows AllRows(SqliteConnection& connection, const char* sql, const std::vector<std::string>& parameters) {
  auto statement = connection.Prepared(sql);
  for (size_t i = 0; i < parameters.size(); ++i) statement.Bind(static_cast<int>(i + 1), parameters[i]);
  SqlRows rows;
  while (statement.Step()) {
    std::vector<std::string>& row = rows.emplace_back();
    // A NULL column arrives as an empty string, so the rows do not tell the two apart.
    for (int column = 0; column < statement.Columns(); ++column) row.push_back(statement.Text(column));
  }
  return rows;
}

// Runs `read` inside one snapshot of a read connection.
template <typename Read>
auto InSnapshot(SqliteConnection& connection, Read read) {
  // A plain BEGIN takes no snapshot yet: the first SELECT does, and the later queries of `read`
  // see that same state even while reports are being written.
  connection.Execute("BEGIN");
  try {
    auto result = read([&connection](const char* sql, const std::vector<std::string>& parameters) {
      return AllRows(connection, sql, parameters);
    });
    connection.Execute("COMMIT");
    return result;
  } catch (...) {
    // A failing rollback is dropped so that the caller sees the first error.
    try {
      connection.Execute("ROLLBACK");
    } catch (const StoreError&) {
    }
    throw;
  }
}

}  // namespace

// The write connection must exist before the batcher, whose callback uses it, and members are
// built in the order the class declares them. The thread starts last, once the tables exist: an
// exception after its start would destroy a joinable std::thread, which ends the program.
SqliteStatsStore::SqliteStatsStore(const std::string& path, int64_t logLimitBytes)
    : path_(path),
      logLimitBytes_(logLimitBytes),
      writer_(std::make_unique<SqliteConnection>(path, false)),
      batcher_([this](const std::vector<ReportBatcher::Item>& items) {
        // One transaction for the batch: ten reports cost one commit, and if one of them fails
        // none of the ten is stored.
        InWriteTransaction([&](SqliteConnection&) {
          for (const ReportBatcher::Item& item : items) WriteReport(*item.report, *item.receivedAt);
        });
      }) {
  try {
    CreateSqliteTables(*writer_);
    // By default SQLite checkpoints within a commit once the log is long enough; 0 leaves that
    // work to the thread.
    writer_->Execute("PRAGMA wal_autocheckpoint=0");
    // When the log is emptied, its file is cut back to this size too.
    writer_->Execute("PRAGMA journal_size_limit=" + std::to_string(logLimitBytes_));
  } catch (const StoreError& error) {
    throw StoreError("cannot use the database \"" + path + "\": " + error.what());
  }
  checkpointer_ = std::thread([this] { Checkpoint(); });
}

SqliteStatsStore::~SqliteStatsStore() {
  {
    // The flag changes under the lock, so the thread cannot miss the wake-up between testing it
    // and going to sleep.
    std::lock_guard guard(checkpointLock_);
    stopping_ = true;
  }
  checkpointWake_.notify_all();
  // Waits for a round in progress, which still uses members destroyed after this.
  checkpointer_.join();
}

void SqliteStatsStore::Checkpoint() {
  std::unique_lock guard(checkpointLock_);
  // wait_for returns the predicate: false after a second without a stop, which runs a round, and
  // true once stopping_ is set, which ends the loop.
  while (!checkpointWake_.wait_for(guard, std::chrono::seconds(1), [this] { return stopping_; })) {
    guard.unlock();
    CheckpointNow();
    guard.lock();
  }
}

void SqliteStatsStore::CheckpointNow() {
  // A direct call may overlap the thread's round, and the connection serves one thread at a time.
  // writeLock_ is taken after this lock, so work inside a write transaction must not call this
  // method.
  std::lock_guard once(checkpointRound_);
  try {
    if (!checkpointConnection_) checkpointConnection_ = std::make_unique<SqliteConnection>(path_, false);
    // PASSIVE: copies what no reader still needs, and waits for no one.
    checkpointConnection_->Execute("PRAGMA wal_checkpoint(PASSIVE)");
    std::error_code error;
    // A missing log sets `error` and is skipped; a log of exactly the limit is left alone too.
    auto logSize = std::filesystem::file_size(path_ + "-wal", error);
    if (!error && static_cast<int64_t>(logSize) > logLimitBytes_) {
      // Writers keep the log from ever being copied whole, so it only grows:
      // hold them off for one full checkpoint that starts the log afresh.
      // Summaries are short; the busy time-out waits them out.
      std::lock_guard writes(writeLock_);
      checkpointConnection_->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
  } catch (const StoreError&) {
    checkpointConnection_.reset();  // tried again at the next round
  }
}

template <typename Work>
void SqliteStatsStore::InWriteTransaction(Work work) {
  // The mutex is not recursive, so `work` must use the connection it is given and not call a
  // method that opens another write transaction.
  std::lock_guard guard(writeLock_);
  // IMMEDIATE takes the write lock now and not at the first insert. A failed BEGIN leaves nothing
  // to roll back, so it stands outside the try.
  writer_->Execute("BEGIN IMMEDIATE");
  try {
    work(*writer_);
    writer_->Execute("COMMIT");
  } catch (...) {
    try {
      writer_->Execute("ROLLBACK");
    } catch (const StoreError&) {
    }
    throw;
  }
}

void SqliteStatsStore::AddReport(const ProgressReport& report, const std::string& receivedAt) {
  batcher_.Add(report, receivedAt);
}

// Needs an open write transaction, since the report, its pairs and the counts of both scopes must
// land together.
void SqliteStatsStore::WriteReport(const ProgressReport& report, const std::string& receivedAt) {
  const std::optional<int64_t> level = report.PlainLevel();
  SqliteConnection& db = *writer_;
  {
    auto insert = db.Prepared(
        "INSERT INTO reports (game_id, gaid, score, level, received_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, report.gameId);
    insert.Bind(2, report.advertisingId);
    if (report.score)
      insert.Bind(3, *report.score);
    else
      insert.BindNull(3);
    if (level)
      insert.Bind(4, *level);
    else
      insert.BindNull(4);
    insert.Bind(5, receivedAt);
    insert.Run();
    // Read before the pairs go in, because their inserts change the last row id.
    const int64_t id = db.LastInsertId();
    for (size_t i = 0; i < report.pairs.size(); ++i) {
      auto pair =
          db.Prepared("INSERT INTO report_pairs (report_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
      pair.Bind(1, id);
      pair.Bind(2, static_cast<int64_t>(i));
      pair.Bind(3, report.pairs[i].first);
      pair.Bind(4, report.pairs[i].second);
      pair.Run();
    }
    AddToScope(store_schema::kAllGames, report, level, receivedAt);
    AddToScope(store_schema::GameScope(report.gameId), report, level, receivedAt);
  }
}

// Counts one report in one scope. The player tables remember who was seen, and the 1 or 0 rows
// their insert changes is added to the player counts. Two reports by a new player in one hour and
// a third in the next give 3 reports and 1 player in total, with 2 reports and 1 player in the
// first hour, 1 and 1 in the second.
void SqliteStatsStore::AddToScope(const std::string& scope, const ProgressReport& report,
                                  std::optional<int64_t> level, const std::string& receivedAt) {
  SqliteConnection& db = *writer_;
  const std::string& gaid = report.advertisingId;
  // Whether this report is the player's first (in the scope, the hour, the
  // day): the insert that changes nothing says it is not.
  auto firstOf = [&](const char* sql, const std::string& when) {
    auto insert = db.Prepared(sql);
    insert.Bind(1, scope);
    insert.Bind(2, gaid);
    if (!when.empty()) insert.Bind(3, when);
    insert.Run();
    // Must follow the insert directly, as the next write replaces the count.
    return db.Changes();
  };
  auto add = [&](const char* sql, const std::string& key, int64_t reports, int64_t players) {
    auto upsert = db.Prepared(sql);
    upsert.Bind(1, scope);
    upsert.Bind(2, key);
    upsert.Bind(3, reports);
    upsert.Bind(4, players);
    upsert.Run();
  };
  auto addFunnel = [&](int64_t funnelLevel, int64_t players) {
    auto upsert = db.Prepared(
        "INSERT INTO funnel_counts (scope, level, players) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (scope, level) DO UPDATE SET players = players + excluded.players");
    upsert.Bind(1, scope);
    upsert.Bind(2, funnelLevel);
    upsert.Bind(3, players);
    upsert.Run();
  };

  // Comes before the level update, which can only raise a player row that exists.
  int64_t newPlayer = firstOf(
      "INSERT INTO scope_players (scope, gaid, max_level, prev_max) VALUES (?1, ?2, 0, 0)"
      " ON CONFLICT DO NOTHING",
      "");
  if (level) {
    // The right-hand sides see the row as it was, so prev_max receives the old maximum. A player
    // at 3 who reports 5 returns 3, and one player moves from funnel level 3 to 5; a later report
    // of 4 matches no row and moves no one.
    auto raise = db.Prepared(
        "UPDATE scope_players SET prev_max = max_level, max_level = ?3"
        " WHERE scope = ?1 AND gaid = ?2 AND max_level < ?3 RETURNING prev_max");
    raise.Bind(1, scope);
    raise.Bind(2, gaid);
    raise.Bind(3, *level);
    std::optional<int64_t> previous;
    if (raise.Step()) previous = raise.Integer(0);
    raise.Run();
    if (previous) {
      // An old maximum of 0 was never entered in the funnel, so there is no one to take out.
      if (*previous > 0) addFunnel(*previous, -1);
      addFunnel(*level, 1);
    }
  }
  {
    auto totals = db.Prepared(
        "INSERT INTO scope_totals (scope, reports, players) VALUES (?1, 1, ?2)"
        " ON CONFLICT (scope) DO UPDATE SET reports = reports + 1, players = players + excluded.players");
    totals.Bind(1, scope);
    totals.Bind(2, newPlayer);
    totals.Run();
  }
  // Unlike the funnel, this also counts a level below the player's maximum.
  if (level) {
    auto levels = db.Prepared(
        "INSERT INTO level_counts (scope, level, reports) VALUES (?1, ?2, 1)"
        " ON CONFLICT (scope, level) DO UPDATE SET reports = reports + 1");
    levels.Bind(1, scope);
    levels.Bind(2, *level);
    levels.Run();
  }
  const std::string hour = HourOf(receivedAt);
  int64_t newInHour = firstOf(
      "INSERT INTO hour_players (scope, gaid, hour) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING", hour);
  add("INSERT INTO hour_buckets (scope, hour, reports, players) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (scope, hour) DO UPDATE SET reports = reports + excluded.reports,"
      " players = players + excluded.players",
      hour, 1, newInHour);
  const std::string day = DayOf(receivedAt);
  int64_t newInDay =
      firstOf("INSERT INTO day_players (scope, gaid, day) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING", day);
  add("INSERT INTO day_buckets (scope, day, reports, players) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (scope, day) DO UPDATE SET reports = reports + excluded.reports,"
      " players = players + excluded.players",
      day, 1, newInDay);
}

// The events of one call share a transaction: if one insert fails, none of them is kept.
void SqliteStatsStore::AddAnalytics(const std::vector<AnalyticsEvent>& events, const std::string& receivedAt) {
  InWriteTransaction([&](SqliteConnection& db) {
    for (const AnalyticsEvent& event : events) {
      auto insert = db.Prepared(
          "INSERT INTO analytics_events (game_id, gaid, name, line, received_at) VALUES (?1, ?2, ?3, ?4, ?5)");
      insert.Bind(1, event.gameId);
      insert.Bind(2, event.advertisingId);
      insert.Bind(3, event.name);
      insert.Bind(4, event.line);
      insert.Bind(5, receivedAt);
      insert.Run();
      for (const std::string& scope : {std::string(store_schema::kAllGames), store_schema::GameScope(event.gameId)}) {
        // An event without a game counts only in the scope of all games.
        if (scope != store_schema::kAllGames && event.gameId.empty()) continue;
        auto count = db.Prepared(
            "INSERT INTO event_counts (scope, name, events) VALUES (?1, ?2, 1)"
            " ON CONFLICT (scope, name) DO UPDATE SET events = events + 1");
        count.Bind(1, scope);
        count.Bind(2, event.name);
        count.Run();
      }
    }
  });
}

StatsSummary SqliteStatsStore::Summary(const std::optional<std::string>& gameId) {
  ReadLease reader(*this);
  return InSnapshot(*reader, [&](const SqlQuery& query) { return ReadSummary(query, gameId); });
}

StatsDashboard SqliteStatsStore::Dashboard(const std::optional<std::string>& gameId) {
  ReadLease reader(*this);
  return InSnapshot(*reader, [&](const SqlQuery& query) { return ReadDashboard(query, gameId); });
}

std::vector<ProgressReport> SqliteStatsStore::Reports(int64_t limit) {
  ReadLease reader(*this);
  return InSnapshot(*reader, [&](const SqlQuery& query) { return ReadReports(query, limit); });
}

ErasedCounts SqliteStatsStore::ErasePlayer(const std::string& advertisingId) {
  return Erase(store_schema::Erasure::kPlayer, advertisingId);
}

ErasedCounts SqliteStatsStore::EraseBefore(const std::string& cutoff) {
  return Erase(store_schema::Erasure::kReceivedBefore, cutoff);
}

ErasedCounts SqliteStatsStore::Erase(store_schema::Erasure what, const std::string& value) {
  ErasedCounts erased;
  InWriteTransaction([&](SqliteConnection& db) {
    // The first callback binds the value as parameter 1 and returns the rows changed; the second
    // runs SQL without parameters. A throw from either undoes the whole erasure.
    erased = store_schema::Erase(
        what,
        [&](const std::string& sql) {
          auto statement = db.Prepared(sql.c_str());
          statement.Bind(1, value);
          statement.Run();
          return db.Changes();
        },
        [&](const std::string& sql) { db.Execute(sql); });
  });
  return erased;
}
