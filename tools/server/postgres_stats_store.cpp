/*
 * Stores reports and analytics events in PostgreSQL and reads summaries, dashboards and reports
 * back. Reports pass through batcher_, which calls WriteReports; like AddAnalytics, it turns its
 * items into arrays for one call of a database function. Database work runs inside InTransaction,
 * which borrows a pooled connection through a Lease and repeats the work after a deadlock or
 * serialisation conflict. The constructor creates the tables and functions first, because the
 * writes depend on them. Threads share the pool, whose idle_ and open_ are guarded by lock_.
 */
#include "postgres_stats_store.h"

#include "store_schema.h"
#include "summary_reader.h"

namespace {

// libpq numbers parameters $1, $2...; the shared queries write ?1, ?2...
std::string Dollars(const char* sql) {
  // "WHERE a = ?1 AND b = ?2" becomes "WHERE a = $1 AND b = $2". One character replaces another,
  // so the text keeps its length and the digits stay where they are; a '?' with no digit after it
  // is left alone.
  std::string out = sql;
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // string.
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '?' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '$';
  return out;
}

// The raw rows; the aggregate tables come from store_schema. IF NOT EXISTS lets every start run
// this text again. The key (report_id, position) keeps the pairs of a report in order, with
// positions counted from 0 by kAddReports. received_at is text because the same function cuts the
// day and the hour from its first 10 and 13 characters.
const char* kTables =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id BIGSERIAL PRIMARY KEY, game_id TEXT NOT NULL, gaid TEXT NOT NULL,"
    " score BIGINT, level BIGINT, received_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS report_pairs ("
    " report_id BIGINT NOT NULL REFERENCES reports(id), position INTEGER NOT NULL,"
    " name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (report_id, position));"
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " id BIGSERIAL PRIMARY KEY, game_id TEXT NOT NULL DEFAULT '', gaid TEXT NOT NULL DEFAULT '',"
    " name TEXT NOT NULL DEFAULT '', line TEXT NOT NULL, received_at TEXT NOT NULL);";

// A batch of reports in one call (one round trip however many), one at a
// time over all servers: batches that took the shared rows in different
// orders would otherwise wait for each other. The pairs of all reports come
// one after another, `p_counts` of them for each report. The player rows are
// written report by report; the few shared counters (totals, levels, funnel,
// hours, days) are summed over the batch and each updated once, so that
// summaries reading them do not walk a chain of versions per report.
const char* kAddReports = R"(
CREATE OR REPLACE FUNCTION cannonfall_add_reports(p_games TEXT[], p_gaids TEXT[], p_scores BIGINT[],
    p_levels BIGINT[], p_ats TEXT[], p_counts INTEGER[], p_names TEXT[], p_values TEXT[])
    RETURNS VOID LANGUAGE plpgsql AS $$
DECLARE
  v_first INTEGER := 1;
  v_id BIGINT;
  v_scope TEXT;
  v_level BIGINT;
  v_new BIGINT;
  v_prev BIGINT;
  v_hour TEXT;
  v_day TEXT;
  t_scopes TEXT[] := '{}';
  t_players BIGINT[] := '{}';
  l_scopes TEXT[] := '{}';
  l_levels BIGINT[] := '{}';
  f_scopes TEXT[] := '{}';
  f_levels BIGINT[] := '{}';
  f_players BIGINT[] := '{}';
  h_scopes TEXT[] := '{}';
  h_hours TEXT[] := '{}';
  h_players BIGINT[] := '{}';
  d_scopes TEXT[] := '{}';
  d_days TEXT[] := '{}';
  d_players BIGINT[] := '{}';
BEGIN
  PERFORM pg_advisory_xact_lock(20270103);
  FOR i IN 1 .. COALESCE(array_length(p_games, 1), 0) LOOP
    v_level := p_levels[i];
    v_hour := substr(p_ats[i], 1, 13);
    v_day := substr(p_ats[i], 1, 10);
    INSERT INTO reports (game_id, gaid, score, level, received_at)
      VALUES (p_games[i], p_gaids[i], p_scores[i], v_level, p_ats[i]) RETURNING id INTO v_id;
    INSERT INTO report_pairs (report_id, position, name, value)
      SELECT v_id, pair.i - 1, pair.name, p_values[v_first + pair.i - 1]
      FROM unnest(COALESCE(p_names[v_first : v_first + p_counts[i] - 1], '{}')) WITH ORDINALITY AS pair(name, i);
    v_first := v_first + p_counts[i];
    FOREACH v_scope IN ARRAY ARRAY['*', 'g:' || p_games[i]] LOOP
      INSERT INTO scope_players (scope, gaid, max_level, prev_max) VALUES (v_scope, p_gaids[i], 0, 0)
        ON CONFLICT DO NOTHING;
      GET DIAGNOSTICS v_new = ROW_COUNT;
      t_scopes := t_scopes || v_scope;
      t_players := t_players || v_new;
      IF v_level IS NOT NULL THEN
        UPDATE scope_players SET prev_max = max_level, max_level = v_level
          WHERE scope = v_scope AND gaid = p_gaids[i] AND max_level < v_level RETURNING prev_max INTO v_prev;
        IF FOUND THEN
          IF v_prev > 0 THEN
            f_scopes := f_scopes || v_scope;
            f_levels := f_levels || v_prev;
            f_players := f_players || -1::BIGINT;
          END IF;
          f_scopes := f_scopes || v_scope;
          f_levels := f_levels || v_level;
          f_players := f_players || 1::BIGINT;
        END IF;
        l_scopes := l_scopes || v_scope;
        l_levels := l_levels || v_level;
      END IF;
      INSERT INTO hour_players (scope, hour, gaid) VALUES (v_scope, v_hour, p_gaids[i]) ON CONFLICT DO NOTHING;
      GET DIAGNOSTICS v_new = ROW_COUNT;
      h_scopes := h_scopes || v_scope;
      h_hours := h_hours || v_hour;
      h_players := h_players || v_new;
      INSERT INTO day_players (scope, day, gaid) VALUES (v_scope, v_day, p_gaids[i]) ON CONFLICT DO NOTHING;
      GET DIAGNOSTICS v_new = ROW_COUNT;
      d_scopes := d_scopes || v_scope;
      d_days := d_days || v_day;
      d_players := d_players || v_new;
    END LOOP;
  END LOOP;
  INSERT INTO scope_totals (scope, reports, players)
    SELECT s, COUNT(*), SUM(p) FROM unnest(t_scopes, t_players) AS t(s, p) GROUP BY s ORDER BY s
    ON CONFLICT (scope) DO UPDATE SET reports = scope_totals.reports + excluded.reports,
      players = scope_totals.players + excluded.players;
  INSERT INTO level_counts (scope, level, reports)
    SELECT s, l, COUNT(*) FROM unnest(l_scopes, l_levels) AS t(s, l) GROUP BY s, l ORDER BY s, l
    ON CONFLICT (scope, level) DO UPDATE SET reports = level_counts.reports + excluded.reports;
  INSERT INTO funnel_counts (scope, level, players)
    SELECT s, l, SUM(p) FROM unnest(f_scopes, f_levels, f_players) AS t(s, l, p) GROUP BY s, l ORDER BY s, l
    ON CONFLICT (scope, level) DO UPDATE SET players = funnel_counts.players + excluded.players;
  INSERT INTO hour_buckets (scope, hour, reports, players)
    SELECT s, h, COUNT(*), SUM(p) FROM unnest(h_scopes, h_hours, h_players) AS t(s, h, p) GROUP BY s, h ORDER BY s, h
    ON CONFLICT (scope, hour) DO UPDATE SET reports = hour_buckets.reports + excluded.reports,
      players = hour_buckets.players + excluded.players;
  INSERT INTO day_buckets (scope, day, reports, players)
    SELECT s, d, COUNT(*), SUM(p) FROM unnest(d_scopes, d_days, d_players) AS t(s, d, p) GROUP BY s, d ORDER BY s, d
    ON CONFLICT (scope, day) DO UPDATE SET reports = day_buckets.reports + excluded.reports,
      players = day_buckets.players + excluded.players;
END $$)";

// Takes parallel arrays, one entry per event, and one time for them all. Each event counts under
// '*' and, if it names a game, under 'g:' plus that game: two "open" events of game "a" and one
// without a game add 3 to ('*', open) and 2 to ('g:a', open). There is no advisory lock here, so
// the ORDER BY matters: concurrent calls then take the shared counter rows in the same order.
const char* kAddEvents = R"(
CREATE OR REPLACE FUNCTION cannonfall_add_events(p_at TEXT, p_games TEXT[], p_gaids TEXT[], p_names TEXT[],
    p_lines TEXT[]) RETURNS VOID LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO analytics_events (game_id, gaid, name, line, received_at)
    SELECT e.game, e.gaid, e.name, e.line, p_at FROM unnest(p_games, p_gaids, p_names, p_lines) AS e(game, gaid, name, line);
  INSERT INTO event_counts (scope, name, events)
    SELECT s.scope, s.name, COUNT(*) FROM (
      SELECT '*' AS scope, n.name FROM unnest(p_names) AS n(name)
      UNION ALL SELECT 'g:' || e.game, e.name FROM unnest(p_games, p_names) AS e(game, name) WHERE e.game <> ''
    ) s GROUP BY s.scope, s.name ORDER BY s.scope, s.name
    ON CONFLICT (scope, name) DO UPDATE SET events = event_counts.events + excluded.events;
END $$)";

// A single statement is a transaction by itself: no BEGIN and COMMIT, two
// round trips fewer.
constexpr const char* kOneStatement = nullptr;

// The SQLSTATEs for a detected deadlock and a serialisation failure. In both the database has
// undone the work, so running it again can succeed; other errors would most likely just repeat.
bool IsRetryable(const std::string& state) { return state == "40P01" || state == "40001"; }

}  // namespace

// A connection taken from the idle ones (or opened) and given back unless
// it broke.
class PostgresStatsStore::Lease {
 public:
  // Blocks while all kMaxConnections places are taken and none is idle. Throws what connecting
  // threw, with the place given back.
  explicit Lease(PostgresStatsStore& store) : store_(store) {
    std::unique_lock guard(store.lock_);
    // The condition is tested again at each wake-up, since another thread may have taken the idle
    // connection or the free place first.
    store.released_.wait(guard, [&store] { return !store.idle_.empty() || store.open_ < kMaxConnections; });
    if (!store.idle_.empty()) {
      // The connection returned last goes out first, with the statements already prepared on it.
      connection_ = std::move(store.idle_.back());
      store.idle_.pop_back();
      return;
    }
    // The place is counted before the lock is dropped, so threads connecting at the same time
    // cannot pass the limit together. Connecting then happens without the lock and does not hold
    // up threads that return or take other connections.
    ++store.open_;
    guard.unlock();
    try {
      connection_ = std::make_unique<PostgresConnection>(store.uri_);
    } catch (...) {
      // A constructor that throws gets no destructor call, so the place has to be freed here or
      // the pool would shrink by one for good.
      Release();
      throw;
    }
  }
  // Returns a healthy connection to the pool without touching open_, which counts idle connections
  // too. A broken one is dropped and its place freed, so a later Lease can open a new one.
  ~Lease() {
    if (connection_ && connection_->healthy()) {
      std::lock_guard guard(store_.lock_);
      store_.idle_.push_back(std::move(connection_));
      store_.released_.notify_one();
      return;
    }
    // Closed before its place is freed; otherwise a waiting thread could open its connection while
    // this one still counted against the database's limit.
    connection_.reset();
    Release();
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PostgresConnection& operator*() { return *connection_; }

 private:
  // A connection that broke, or never opened, frees its place.
  void Release() {
    std::lock_guard guard(store_.lock_);
    --store_.open_;
    store_.released_.notify_one();
  }

  PostgresStatsStore& store_;
  std::unique_ptr<PostgresConnection> connection_;
};

// Tries at most five times. `work` can therefore run more than once and must keep its effects
// inside the database or start afresh each time. It must also return a value, as the result is
// held while COMMIT runs. The return type is deduced, so this definition has to stand above its
// callers.
template <typename Work>
auto PostgresStatsStore::InTransaction(const char* begin, Work work) {
  for (int attempt = 1;; ++attempt) {
    // Taken anew for each attempt and given back between them. It stands outside the try, so a
    // failure to connect goes straight to the caller without a retry.
    Lease lease(*this);
    PostgresConnection& db = *lease;
    try {
      if (begin != nullptr) db.Execute(begin);
      auto result = work(db);
      // Inside the try, because a conflict may be reported only at COMMIT and is then retried like
      // any other.
      if (begin != nullptr) db.Execute("COMMIT");
      return result;
    } catch (const StoreError&) {
      // Copied before ROLLBACK, which may fail itself and replace the connection's last failure.
      std::string state = db.failure().state;
      // Without a ROLLBACK the connection would return to the pool inside an aborted transaction,
      // and its next user's statements would be refused. A single statement has already undone
      // itself.
      if (begin != nullptr && db.healthy()) {
        try {
          db.Execute("ROLLBACK");
        } catch (const StoreError&) {
        }
      }
      // A broken connection leaves the state empty, which is not retryable, so its error is thrown
      // at once. The throw passes on the original error, not one from the ROLLBACK.
      if (!IsRetryable(state) || attempt == 5) throw;
    }
  }
}

// The members are all built before the body runs, so the pool is ready for this first transaction.
// If it fails, the constructor throws and there is no store.
PostgresStatsStore::PostgresStatsStore(std::string uri)
    : uri_(std::move(uri)), batcher_([this](const std::vector<ReportBatcher::Item>& items) { WriteReports(items); }) {
  // Servers starting together make the tables one at a time.
  InTransaction("BEGIN", [](PostgresConnection& db) {
    // A replica in recovery refuses writes and table creation, so nothing may be attempted on it.
    // The 0 here and below only gives InTransaction a result to return.
    if (db.Run("SELECT pg_is_in_recovery()", {}).at(0).at(0) == "t") return 0;
    // IF NOT EXISTS alone does not prevent two sessions from colliding while they create the same
    // table. The lock lasts until the transaction ends, and its key differs from the one in
    // kAddReports, so the two do not block each other.
    db.Execute("SELECT pg_advisory_xact_lock(20270102)");
    db.Execute(kTables);
    for (const std::string& statement : store_schema::AggregateTables()) db.Execute(statement);
    // CREATE OR REPLACE installs this program's function at each start, over whatever body an
    // earlier start left. A change of its parameter types would create a second function beside
    // the old one instead.
    db.Execute(kAddReports);
    db.Execute(kAddEvents);
    return 0;
  });
}

// Blocks until the report is committed or has failed. The batcher keeps only pointers to both
// arguments, which stay valid because the caller is waiting here.
void PostgresStatsStore::AddReport(const ProgressReport& report, const std::string& receivedAt) {
  batcher_.Add(report, receivedAt);
}

namespace {

// A bigint[] literal of `items`; nothing is NULL.
std::string PostgresNumberArray(const std::vector<std::optional<int64_t>>& items) {
  // {4, nothing, 7} becomes "{4,NULL,7}". No items give "{}", whose array_length is NULL in
  // PostgreSQL; kAddReports turns that into zero loop rounds.
  std::string literal = "{";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) literal += ',';
    literal += items[i] ? std::to_string(*items[i]) : "NULL";
  }
  return literal + "}";
}

}  // namespace

// Called by the batcher on the thread of one of the waiting callers, and again with single items
// if a whole batch failed. Throws StoreError with nothing written, as the batcher requires.
void PostgresStatsStore::WriteReports(const std::vector<ReportBatcher::Item>& items) {
  // Entry i of games, gaids, scores, levels, ats and counts belongs to report i, so each item must
  // add exactly one entry to all six. names and values run on through all reports and need equal
  // lengths.
  std::vector<std::string> games, gaids, ats, names, values;
  std::vector<std::optional<int64_t>> scores, levels, counts;
  for (const ReportBatcher::Item& item : items) {
    const ProgressReport& report = *item.report;
    games.push_back(report.gameId);
    gaids.push_back(report.advertisingId);
    scores.push_back(report.score);
    // A report without a level becomes NULL and skips the level and funnel counts. Otherwise the
    // funnel follows the player's highest level: going from 3 to 5 takes one player from level 3
    // and adds one to level 5, while a later report of 4 changes only level_counts.
    levels.push_back(report.PlainLevel());
    ats.push_back(*item.receivedAt);
    // Tells the function where each report's pairs end. Counts of 2, 0 and 3 give the first report
    // entries 1 to 2, the second none and the third entries 3 to 5.
    counts.push_back(static_cast<int64_t>(report.pairs.size()));
    for (const auto& [name, value] : report.pairs) {
      names.push_back(name);
      values.push_back(value);
    }
  }
  const std::vector<PostgresConnection::Parameter> parameters = {
      PostgresTextArray(games), PostgresTextArray(gaids), PostgresNumberArray(scores), PostgresNumberArray(levels),
      PostgresTextArray(ats),   PostgresNumberArray(counts), PostgresTextArray(names), PostgresTextArray(values)};
  InTransaction(kOneStatement, [&](PostgresConnection& db) {
    return db.Run(
        "SELECT cannonfall_add_reports($1::TEXT[], $2::TEXT[], $3::BIGINT[], $4::BIGINT[], $5::TEXT[],"
        " $6::INTEGER[], $7::TEXT[], $8::TEXT[])",
        parameters);
  });
}

// Writes the list in one call without the batcher, since the events already arrive together. An
// empty list adds no rows. The four arrays need one entry per event, as the function pairs them by
// position.
void PostgresStatsStore::AddAnalytics(const std::vector<AnalyticsEvent>& events, const std::string& receivedAt) {
  std::vector<std::string> games, gaids, names, lines;
  for (const AnalyticsEvent& event : events) {
    games.push_back(event.gameId);
    gaids.push_back(event.advertisingId);
    names.push_back(event.name);
    lines.push_back(event.line);
  }
  const std::vector<PostgresConnection::Parameter> parameters = {
      receivedAt, PostgresTextArray(games), PostgresTextArray(gaids), PostgresTextArray(names),
      PostgresTextArray(lines)};
  InTransaction(kOneStatement, [&](PostgresConnection& db) {
    return db.Run("SELECT cannonfall_add_events($1, $2, $3, $4, $5)", parameters);
  });
}

namespace {

// Lets the shared readers, which write ?1, run on this connection. The result refers to `db` and
// must not outlive the transaction that lent it. Its parameters are plain strings, so it cannot
// pass NULL.
SqlQuery QueryOn(PostgresConnection& db) {
  return [&db](const char* sql, const std::vector<std::string>& parameters) {
    return db.Run(Dollars(sql), std::vector<PostgresConnection::Parameter>(parameters.begin(), parameters.end()));
  };
}

// Under REPEATABLE READ all statements of the transaction see the data as of its first query, so
// figures from several queries agree while writes go on. The level is also allowed on a read-only
// replica.
const char* kSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

}  // namespace

// Relies on ReadSummary staying a single statement: two statements without a surrounding
// transaction could each see a different state.
StatsSummary PostgresStatsStore::Summary(const std::optional<std::string>& gameId) {
  // A single statement reads one snapshot of its own: one round trip.
  return InTransaction(kOneStatement, [&](PostgresConnection& db) { return ReadSummary(QueryOn(db), gameId); });
}

StatsDashboard PostgresStatsStore::Dashboard(const std::optional<std::string>& gameId) {
  return InTransaction(kSnapshot, [&](PostgresConnection& db) { return ReadDashboard(QueryOn(db), gameId); });
}

// Uses the same snapshot as the dashboard, so an erasure committed midway cannot remove rows
// between two queries.
std::vector<ProgressReport> PostgresStatsStore::Reports(int64_t limit) {
  return InTransaction(kSnapshot, [&](PostgresConnection& db) { return ReadReports(QueryOn(db), limit); });
}

// The lock mode blocks inserts and other erasures but lets plain reads continue. It is held until
// COMMIT, so reports arriving meanwhile wait and are then counted on top of the rebuilt
// aggregates.
ErasedCounts PostgresStatsStore::Erase(store_schema::Erasure what, const std::string& value) {
  return InTransaction("BEGIN", [&](PostgresConnection& db) {
    // No report or batch is written while the aggregates are rebuilt.
    db.Execute("LOCK TABLE reports, analytics_events IN SHARE ROW EXCLUSIVE MODE");
    return store_schema::Erase(
        what,
        [&](const std::string& sql) -> int64_t {
          // `value` is the only parameter, ?1 in the shared SQL. changed() must be read before
          // another Run on this connection replaces it.
          db.Run(Dollars(sql.c_str()), {value});
          return db.changed();
        },
        [&](const std::string& sql) { db.Execute(sql); });
  });
}

ErasedCounts PostgresStatsStore::ErasePlayer(const std::string& advertisingId) {
  return Erase(store_schema::Erasure::kPlayer, advertisingId);
}

ErasedCounts PostgresStatsStore::EraseBefore(const std::string& cutoff) {
  return Erase(store_schema::Erasure::kReceivedBefore, cutoff);
}
