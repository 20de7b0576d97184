/*
 * Keeps reports and analytics events in SQLite through one connection. Public methods take the
 * lock for their whole run, and the two that write wrap their inserts in a transaction that is
 * rolled back on any exception. Statement owns a prepared statement and turns failures to prepare
 * or step into StoreError. Execute runs plain SQL and takes no lock itself: the mutex is not
 * recursive, and the writers already hold it when they call.
 */
#include "stats_store.h"

#include <sqlite3.h>

namespace {

// One prepared statement, finalised on every path.
class Statement {
 public:
  // A constructor that throws gets no destructor call, but a failed prepare leaves the handle
  // null, so nothing is left to finalise.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so `text` need not live until the
    // statement runs.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  void BindNull(int index) { sqlite3_bind_null(statement_, index); }
  /// True while there is a row.
  bool Step() {
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw StoreError(std::string("database error: ") + sqlite3_errmsg(db_));
  }
  void Run() {
    while (Step()) {
    }
  }
  // A statement that has been stepped must be reset before it can be bound again. A reset alone
  // keeps the old values, so they are cleared too.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // Needed because Integer gives 0 for NULL, which would make a report without a score look like
  // one with score 0.
  bool IsNull(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // Taking the length from SQLite keeps text with a zero byte inside whole.
    return text != nullptr ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

StatsStore::StatsStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed. The
    // message is copied first because closing frees it.
    std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open the database \"" + path + "\": " + why);
  }
  // Waits up to 5000 ms for a lock held by another connection before a call fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  try {
    // In write-ahead mode other connections can read the file while this one writes.
    Execute("PRAGMA journal_mode=WAL");
    Execute(
        "CREATE TABLE IF NOT EXISTS reports ("
        " id INTEGER PRIMARY KEY, game_id TEXT NOT NULL, gaid TEXT NOT NULL,"
        " score INTEGER, received_at TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS report_pairs ("
        " report_id INTEGER NOT NULL REFERENCES reports(id), position INTEGER NOT NULL,"
        " name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (report_id, position));"
        "CREATE TABLE IF NOT EXISTS analytics_events ("
        " id INTEGER PRIMARY KEY, line TEXT NOT NULL, received_at TEXT NOT NULL);");
  } catch (const StoreError& error) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot use the database \"" + path + "\": " + error.what());
  }
}

StatsStore::~StatsStore() { sqlite3_close(db_); }

void StatsStore::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError(why);
  }
}

void StatsStore::AddReport(const ProgressReport& report, const std::string& receivedAt) {
  std::lock_guard guard(lock_);
  // Takes the write lock at the start, so a busy database fails before any insert. It stands
  // outside the try because a failed BEGIN leaves nothing to roll back.
  Execute("BEGIN IMMEDIATE");
  try {
    Statement insert(db_, "INSERT INTO reports (game_id, gaid, score, received_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, report.gameId);
    insert.Bind(2, report.advertisingId);
    if (report.score)
      insert.Bind(3, *report.score);
    else
      insert.BindNull(3);
    insert.Bind(4, receivedAt);
    insert.Run();
    // Must be read before the pairs go in, since their inserts change the last row id as well. The
    // lock keeps other threads' inserts out.
    int64_t id = sqlite3_last_insert_rowid(db_);
    Statement pair(db_,
                   "INSERT INTO report_pairs (report_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
    for (size_t i = 0; i < report.pairs.size(); ++i) {
      pair.Reset();
      pair.Bind(1, id);
      // Positions count from 0 and let Reports return the pairs in their first order.
      pair.Bind(2, static_cast<int64_t>(i));
      pair.Bind(3, report.pairs[i].first);
      pair.Bind(4, report.pairs[i].second);
      pair.Run();
    }
    Execute("COMMIT");
  } catch (...) {
    // Called directly, not through Execute, so a failing rollback cannot throw and replace the
    // exception being passed on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void StatsStore::AddAnalytics(const std::vector<std::string>& lines, const std::string& receivedAt) {
  std::lock_guard guard(lock_);
  Execute("BEGIN IMMEDIATE");
  try {
    // One prepared statement serves the whole batch, and every line gets the same receipt time.
    Statement insert(db_, "INSERT INTO analytics_events (line, received_at) VALUES (?1, ?2)");
    for (const std::string& line : lines) {
      insert.Reset();
      insert.Bind(1, line);
      insert.Bind(2, receivedAt);
      insert.Run();
    }
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

StatsSummary StatsStore::Summary(const std::optional<std::string>& gameId) {
  std::lock_guard guard(lock_);
  StatsSummary summary;
  // ?1 IS NULL selects every game.
  Statement totals(db_,
                   "SELECT COUNT(*), COUNT(DISTINCT gaid), COALESCE(MAX(score), 0) FROM reports"
                   " WHERE ?1 IS NULL OR game_id = ?1");
  Statement levels(
      db_,
      "SELECT score, COUNT(*) FROM reports WHERE score IS NOT NULL AND (?1 IS NULL OR game_id = ?1)"
      " GROUP BY score ORDER BY score");
  // A parameter that is never bound is NULL in SQLite, so leaving both statements alone selects
  // every game.
  if (gameId) {
    totals.Bind(1, *gameId);
    levels.Bind(1, *gameId);
  }
  // Scores 3, 3, 5 and one report without a score give 4 reports, a highest level of 5 and levels
  // {3: 2, 5: 1}.
  if (totals.Step()) {
    summary.reports = totals.Integer(0);
    summary.players = totals.Integer(1);
    summary.maxLevel = totals.Integer(2);
  }
  while (levels.Step()) summary.levels[levels.Integer(0)] = levels.Integer(1);
  Statement events(db_, "SELECT COUNT(*) FROM analytics_events");
  if (events.Step()) summary.analyticsEvents = events.Integer(0);
  return summary;
}

std::vector<ProgressReport> StatsStore::Reports(int64_t limit) {
  std::lock_guard guard(lock_);
  std::vector<ProgressReport> out;
  // The inner query picks the newest ids and the outer one turns them round: with ids 1 to 5 and a
  // limit of 2 it picks 5 and 4, and returns 4, then 5.
  Statement reports(db_,
                    "SELECT id, game_id, gaid, score, received_at FROM"
                    " (SELECT * FROM reports ORDER BY id DESC LIMIT ?1) ORDER BY id");
  reports.Bind(1, limit);
  Statement pairs(db_, "SELECT name, value FROM report_pairs WHERE report_id = ?1 ORDER BY position");
  while (reports.Step()) {
    ProgressReport report;
    report.gameId = reports.Text(1);
    report.advertisingId = reports.Text(2);
    if (!reports.IsNull(3)) report.score = reports.Integer(3);
    report.receivedAt = reports.Text(4);
    // The same statement is run again for each report, so the last report's id must be cleared
    // before the next is bound.
    pairs.Reset();
    pairs.Bind(1, reports.Integer(0));
    while (pairs.Step()) report.pairs.emplace_back(pairs.Text(0), pairs.Text(1));
    out.push_back(std::move(report));
  }
  return out;
}
