/*
 * Holds the SQL for the aggregate tables and the erasures, as lists of single statements that a
 * caller runs through its own callbacks. The aggregates are derived from reports and
 * analytics_events, with a "*" row for all games and a "g:" row per game. Erasing one player
 * subtracts that player's share from them; erasing by time deletes raw rows first and then builds
 * the aggregates anew. The order within each list matters, since later statements read tables that
 * earlier ones fill or have not yet emptied. Nothing here opens a transaction.
 */
#include "store_schema.h"

namespace store_schema {

// The indexes come first and name reports and analytics_events, so those two tables must exist
// before this list runs. IF NOT EXISTS lets it run again on a database that already has them. The
// gaid and received_at indexes match the two conditions that Erase selects by.
const std::vector<std::string>& AggregateTables() {
  static const std::vector<std::string> statements = {
      "CREATE INDEX IF NOT EXISTS reports_by_gaid ON reports (gaid)",
      "CREATE INDEX IF NOT EXISTS reports_by_time ON reports (received_at)",
      "CREATE INDEX IF NOT EXISTS events_by_gaid ON analytics_events (gaid)",
      "CREATE INDEX IF NOT EXISTS events_by_time ON analytics_events (received_at)",
      "CREATE TABLE IF NOT EXISTS scope_totals (scope TEXT PRIMARY KEY, reports BIGINT NOT NULL,"
      " players BIGINT NOT NULL)",
      // prev_max: the player's highest level before the last raise, read back
      // by the report that raised it.
      "CREATE TABLE IF NOT EXISTS scope_players (scope TEXT NOT NULL, gaid TEXT NOT NULL,"
      " max_level BIGINT NOT NULL, prev_max BIGINT NOT NULL, PRIMARY KEY (scope, gaid))",
      "CREATE TABLE IF NOT EXISTS level_counts (scope TEXT NOT NULL, level BIGINT NOT NULL,"
      " reports BIGINT NOT NULL, PRIMARY KEY (scope, level))",
      // players whose highest level is `level`; the funnel sums them from the top.
      "CREATE TABLE IF NOT EXISTS funnel_counts (scope TEXT NOT NULL, level BIGINT NOT NULL,"
      " players BIGINT NOT NULL, PRIMARY KEY (scope, level))",
      "CREATE TABLE IF NOT EXISTS hour_buckets (scope TEXT NOT NULL, hour TEXT NOT NULL,"
      " reports BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (scope, hour))",
      "CREATE TABLE IF NOT EXISTS hour_players (scope TEXT NOT NULL, hour TEXT NOT NULL, gaid TEXT NOT NULL,"
      " PRIMARY KEY (scope, hour, gaid))",
      "CREATE TABLE IF NOT EXISTS day_buckets (scope TEXT NOT NULL, day TEXT NOT NULL,"
      " reports BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (scope, day))",
      "CREATE TABLE IF NOT EXISTS day_players (scope TEXT NOT NULL, day TEXT NOT NULL, gaid TEXT NOT NULL,"
      " PRIMARY KEY (scope, day, gaid))",
      "CREATE TABLE IF NOT EXISTS event_counts (scope TEXT NOT NULL, name TEXT NOT NULL,"
      " events BIGINT NOT NULL, PRIMARY KEY (scope, name))",
  };
  return statements;
}

// Empties the aggregates and refills them from the raw rows, so running it twice gives the same
// result. scope_players must be filled before funnel_counts, which is counted from it: a player
// with levels 3 and 7 gets max_level 7 and adds one player at level 7 only. A player without a
// plain level gets 0 and stays out of the funnel. The HAVING is there because COUNT(*) without
// GROUP BY yields a row even from an empty table. substr lengths 13 and 10 cut "YYYY-MM-DDTHH" and
// "YYYY-MM-DD".
const std::vector<std::string>& RebuildAggregates() {
  // Each report counts for its game and for all games; so does each event
  // that names its game (one without a game counts for all games only).
  static const std::vector<std::string> statements = {
      "DELETE FROM scope_totals", "DELETE FROM scope_players", "DELETE FROM level_counts",
      "DELETE FROM funnel_counts", "DELETE FROM hour_buckets", "DELETE FROM hour_players",
      "DELETE FROM day_buckets", "DELETE FROM day_players", "DELETE FROM event_counts",
      "INSERT INTO scope_players (scope, gaid, max_level, prev_max)"
      " SELECT 'g:' || game_id, gaid, COALESCE(MAX(level), 0), 0 FROM reports GROUP BY game_id, gaid"
      " UNION ALL SELECT '*', gaid, COALESCE(MAX(level), 0), 0 FROM reports GROUP BY gaid",
      "INSERT INTO scope_totals (scope, reports, players)"
      " SELECT 'g:' || game_id, COUNT(*), COUNT(DISTINCT gaid) FROM reports GROUP BY game_id"
      " UNION ALL SELECT '*', COUNT(*), COUNT(DISTINCT gaid) FROM reports HAVING COUNT(*) > 0",
      "INSERT INTO level_counts (scope, level, reports)"
      " SELECT 'g:' || game_id, level, COUNT(*) FROM reports WHERE level IS NOT NULL GROUP BY game_id, level"
      " UNION ALL SELECT '*', level, COUNT(*) FROM reports WHERE level IS NOT NULL GROUP BY level",
      "INSERT INTO funnel_counts (scope, level, players)"
      " SELECT scope, max_level, COUNT(*) FROM scope_players WHERE max_level > 0 GROUP BY scope, max_level",
      "INSERT INTO hour_players (scope, hour, gaid)"
      " SELECT DISTINCT 'g:' || game_id, substr(received_at, 1, 13), gaid FROM reports"
      " UNION SELECT DISTINCT '*', substr(received_at, 1, 13), gaid FROM reports",
      "INSERT INTO hour_buckets (scope, hour, reports, players)"
      " SELECT 'g:' || game_id, substr(received_at, 1, 13), COUNT(*), COUNT(DISTINCT gaid) FROM reports"
      " GROUP BY game_id, substr(received_at, 1, 13)"
      " UNION ALL SELECT '*', substr(received_at, 1, 13), COUNT(*), COUNT(DISTINCT gaid) FROM reports"
      " GROUP BY substr(received_at, 1, 13)",
      "INSERT INTO day_players (scope, day, gaid)"
      " SELECT DISTINCT 'g:' || game_id, substr(received_at, 1, 10), gaid FROM reports"
      " UNION SELECT DISTINCT '*', substr(received_at, 1, 10), gaid FROM reports",
      "INSERT INTO day_buckets (scope, day, reports, players)"
      " SELECT 'g:' || game_id, substr(received_at, 1, 10), COUNT(*), COUNT(DISTINCT gaid) FROM reports"
      " GROUP BY game_id, substr(received_at, 1, 10)"
      " UNION ALL SELECT '*', substr(received_at, 1, 10), COUNT(*), COUNT(DISTINCT gaid) FROM reports"
      " GROUP BY substr(received_at, 1, 10)",
      "INSERT INTO event_counts (scope, name, events)"
      " SELECT 'g:' || game_id, name, COUNT(*) FROM analytics_events WHERE game_id <> '' GROUP BY game_id, name"
      " UNION ALL SELECT '*', name, COUNT(*) FROM analytics_events GROUP BY name",
  };
  return statements;
}

// The player's scopes, found from their reports: all games, and each game
// they reported from.
#define PLAYER_SCOPES \
  "(SELECT '*' FROM reports WHERE gaid = ?1 UNION SELECT 'g:' || game_id FROM reports WHERE gaid = ?1)"
// Whether a report `r` counts in the scope of the row being updated.
#define IN_SCOPE(table) "(" table ".scope = '*' OR " table ".scope = 'g:' || r.game_id)"

// Takes one player's share out of the aggregates, with ?1 as the advertising id. It must run while
// the player's raw rows still exist, because the amounts are counted from them. With 3 reports
// from game A and 2 from game B, "*" loses 5 reports, "g:A" 3 and "g:B" 2, and each loses one
// player. The funnel goes first because it needs max_level from scope_players, whose rows are
// deleted further down. The event statement does not use the player's scopes, so it also covers a
// player who sent events but no report.
const std::vector<std::string>& ErasePlayerFromAggregates() {
  static const std::vector<std::string> statements = {
      "UPDATE funnel_counts SET players = players - 1 WHERE EXISTS (SELECT 1 FROM scope_players p"
      " WHERE p.gaid = ?1 AND p.scope = funnel_counts.scope AND p.max_level = funnel_counts.level"
      " AND p.scope IN " PLAYER_SCOPES ")",
      "UPDATE scope_totals SET players = players - 1,"
      " reports = reports - (SELECT COUNT(*) FROM reports r WHERE r.gaid = ?1 AND " IN_SCOPE("scope_totals") ")"
      " WHERE scope IN " PLAYER_SCOPES,
      "UPDATE level_counts SET"
      " reports = reports - (SELECT COUNT(*) FROM reports r WHERE r.gaid = ?1 AND r.level = level_counts.level"
      " AND " IN_SCOPE("level_counts") ")"
      " WHERE scope IN " PLAYER_SCOPES " AND level IN (SELECT level FROM reports WHERE gaid = ?1)",
      "UPDATE hour_buckets SET players = players - 1,"
      " reports = reports - (SELECT COUNT(*) FROM reports r WHERE r.gaid = ?1"
      " AND substr(r.received_at, 1, 13) = hour_buckets.hour AND " IN_SCOPE("hour_buckets") ")"
      " WHERE scope IN " PLAYER_SCOPES " AND hour IN (SELECT substr(received_at, 1, 13) FROM reports WHERE gaid = ?1)",
      "UPDATE day_buckets SET players = players - 1,"
      " reports = reports - (SELECT COUNT(*) FROM reports r WHERE r.gaid = ?1"
      " AND substr(r.received_at, 1, 10) = day_buckets.day AND " IN_SCOPE("day_buckets") ")"
      " WHERE scope IN " PLAYER_SCOPES " AND day IN (SELECT substr(received_at, 1, 10) FROM reports WHERE gaid = ?1)",
      "DELETE FROM hour_players WHERE gaid = ?1 AND scope IN " PLAYER_SCOPES
      " AND hour IN (SELECT substr(received_at, 1, 13) FROM reports WHERE gaid = ?1)",
      "DELETE FROM day_players WHERE gaid = ?1 AND scope IN " PLAYER_SCOPES
      " AND day IN (SELECT substr(received_at, 1, 10) FROM reports WHERE gaid = ?1)",
      "DELETE FROM scope_players WHERE gaid = ?1 AND scope IN " PLAYER_SCOPES,
      "UPDATE event_counts SET events = events - (SELECT COUNT(*) FROM analytics_events e WHERE e.gaid = ?1"
      " AND e.name = event_counts.name"
      " AND (event_counts.scope = '*' OR (e.game_id <> '' AND event_counts.scope = 'g:' || e.game_id)))"
      " WHERE name IN (SELECT name FROM analytics_events WHERE gaid = ?1)",
  };
  return statements;
}

#undef PLAYER_SCOPES
#undef IN_SCOPE

// `change` runs a statement with the advertising id or the cutoff bound to ?1 and returns the rows
// it changed; `execute` runs the rebuild statements, which have no parameter.
ErasedCounts Erase(Erasure what, const BoundChange& change, const PlainStatement& execute) {
  // Times compare as text, which sorts them correctly because they share one fixed-width form; a
  // row received exactly at the cutoff stays.
  const std::string where = what == Erasure::kPlayer ? "gaid = ?1" : "received_at < ?1";
  // Before the deletes: afterwards the subqueries would find no reports of this player and
  // subtract nothing.
  if (what == Erasure::kPlayer)
    for (const std::string& sql : ErasePlayerFromAggregates()) change(sql);
  ErasedCounts erased;
  // Pairs are found through their report's id, so they have to go before the reports do.
  change("DELETE FROM report_pairs WHERE report_id IN (SELECT id FROM reports WHERE " + where + ")");
  erased.reports = change("DELETE FROM reports WHERE " + where);
  erased.events = change("DELETE FROM analytics_events WHERE " + where);
  // An erasure by time can touch many players and lower their highest levels, so the aggregates
  // are recomputed from the rows that remain. When nothing was deleted they still hold, and the
  // full scan is spared.
  if (what == Erasure::kReceivedBefore && erased.reports + erased.events > 0)
    for (const std::string& sql : RebuildAggregates()) execute(sql);
  return erased;
}

}  // namespace store_schema
