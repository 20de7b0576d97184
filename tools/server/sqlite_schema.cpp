#include "sqlite_schema.h"

#include "stats_store.h"
#include "store_schema.h"

void CreateSqliteTables(SqliteConnection& db) {
  // Set outside the transaction, because SQLite cannot switch to WAL within one.
  db.Execute("PRAGMA journal_mode=WAL");
  // A commit is durable at the next checkpoint; one lost on a power cut is
  // a statistic, not a player's progress.
  db.Execute("PRAGMA synchronous=NORMAL");
  auto version = db.Prepared("PRAGMA user_version");
  int64_t schema = version.Step() ? version.Integer(0) : 0;
  // Running the statement out ends its read before the write transaction begins.
  version.Run();
  bool older = false;
  {
    auto existing = db.Prepared("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'reports'");
    // Both tests are needed: a new file also has version 0 but no reports table, and a current
    // file has the table but version 1.
    older = existing.Step() && existing.Integer(0) > 0 && schema < 1;
    existing.Run();
  }
  db.Execute("BEGIN IMMEDIATE");
  try {
    // IF NOT EXISTS leaves an old table as it is, which is why its missing columns are added
    // below.
    db.Execute(
        "CREATE TABLE IF NOT EXISTS reports ("
        " id INTEGER PRIMARY KEY, game_id TEXT NOT NULL, gaid TEXT NOT NULL,"
        " score INTEGER, level INTEGER, received_at TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS report_pairs ("
        " report_id INTEGER NOT NULL REFERENCES reports(id), position INTEGER NOT NULL,"
        " name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (report_id, position));"
        "CREATE TABLE IF NOT EXISTS analytics_events ("
        " id INTEGER PRIMARY KEY, game_id TEXT NOT NULL DEFAULT '', gaid TEXT NOT NULL DEFAULT '',"
        " name TEXT NOT NULL DEFAULT '', line TEXT NOT NULL, received_at TEXT NOT NULL);");
    if (older) {
      // A file of an earlier server: the columns the aggregates need are
      // added and filled from what is stored.
      db.Execute(
          "ALTER TABLE reports ADD COLUMN level INTEGER;"
          "UPDATE reports SET level = score WHERE score BETWEEN 0 AND 1000000"
          " AND (SELECT COUNT(*) FROM report_pairs WHERE report_id = reports.id) = 2"
          " AND (SELECT name FROM report_pairs WHERE report_id = reports.id AND position = 0) = 'score'"
          " AND (SELECT name FROM report_pairs WHERE report_id = reports.id AND position = 1) = 'is_new_record';"
          "ALTER TABLE analytics_events ADD COLUMN game_id TEXT NOT NULL DEFAULT '';"
          "ALTER TABLE analytics_events ADD COLUMN gaid TEXT NOT NULL DEFAULT '';"
          "ALTER TABLE analytics_events ADD COLUMN name TEXT NOT NULL DEFAULT '';"
          "UPDATE analytics_events SET name = COALESCE(json_extract(line, '$.name'), ''),"
          " game_id = COALESCE(json_extract(line, '$.game_id'), json_extract(line, '$.parameters.game_id'), ''),"
          " gaid = COALESCE(json_extract(line, '$.gaid'), json_extract(line, '$.advertising_id'),"
          " json_extract(line, '$.parameters.gaid'), json_extract(line, '$.parameters.advertising_id'), '');");
    }
    for (const std::string& statement : store_schema::AggregateTables()) db.Execute(statement);
    // Runs once the columns above are filled, as it counts from them.
    if (older)
      for (const std::string& statement : store_schema::RebuildAggregates()) db.Execute(statement);
    // Written inside the transaction, so the version and the tables change together.
    db.Execute("PRAGMA user_version = 1");
    db.Execute("COMMIT");
  } catch (...) {
    db.Execute("ROLLBACK");
    throw;
  }
}

