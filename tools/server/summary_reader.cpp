/*
 * Builds the stats structs from text rows that the caller's SqlQuery returns, so nothing here
 * depends on a particular database. ReadDashboard starts with ReadSummary and reuses its levels as
 * the steps of the funnel, which is why its queries must see the same snapshot. ReadReports goes
 * to the raw reports and their pairs instead of the aggregates.
 */
#include "summary_reader.h"

#include <algorithm>

#include "store_schema.h"

namespace {

// Empty text counts as 0; text that doesn't start with a number makes std::stoll throw.
int64_t Number(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

std::string ScopeOf(const std::optional<std::string>& gameId) {
  return gameId ? store_schema::GameScope(*gameId) : store_schema::kAllGames;
}

// Expects the columns in the order start, players, reports.
std::vector<StatsBucket> Buckets(const SqlRows& rows) {
  std::vector<StatsBucket> out;
  for (const auto& row : rows) out.push_back({row[0], Number(row[1]), Number(row[2])});
  std::reverse(out.begin(), out.end());  // asked newest first, shown oldest first
  return out;
}

}  // namespace

StatsSummary ReadSummary(const SqlQuery& query, const std::optional<std::string>& gameId) {
  StatsSummary summary;
  // One query, so that it is one snapshot by itself.
  const SqlRows rows = query(
      "SELECT 'totals', reports, players FROM scope_totals WHERE scope = ?1"
      " UNION ALL SELECT 'level', level, reports FROM level_counts WHERE scope = ?1 AND reports > 0"
      " UNION ALL SELECT 'events', CAST(COALESCE(SUM(events), 0) AS BIGINT), 0 FROM event_counts WHERE scope = ?1",
      {ScopeOf(gameId)});
  // UNION ALL promises no row order, so the first column tells which part a row belongs to. A
  // scope without a totals row keeps the struct's initial values.
  for (const auto& row : rows) {
    if (row[0] == "totals") {
      summary.reports = Number(row[1]);
      summary.players = Number(row[2]);
    } else if (row[0] == "level") {
      summary.levels[Number(row[1])] = Number(row[2]);
    } else {
      summary.analyticsEvents = Number(row[1]);
    }
  }
  if (!summary.levels.empty()) summary.maxLevel = summary.levels.rbegin()->first;
  return summary;
}

StatsDashboard ReadDashboard(const SqlQuery& query, const std::optional<std::string>& gameId) {
  const std::vector<std::string> scope = {ScopeOf(gameId)};
  StatsDashboard dashboard;
  dashboard.summary = ReadSummary(query, gameId);
  // The limit counts hours that have reports, so the 48 rows can span more than two days.
  dashboard.perHour = Buckets(query(
      "SELECT hour, players, reports FROM hour_buckets WHERE scope = ?1 AND reports > 0"
      " ORDER BY hour DESC LIMIT 48",
      scope));
  dashboard.perDay = Buckets(query(
      "SELECT day, players, reports FROM day_buckets WHERE scope = ?1 AND reports > 0"
      " ORDER BY day DESC LIMIT 60",
      scope));
  // Players whose highest level is L reached every level up to L; the
  // funnel has a step at each level reported.
  SqlRows highest = query(
      "SELECT level, players FROM funnel_counts WHERE scope = ?1 AND players > 0 ORDER BY level DESC", scope);
  int64_t reached = 0;
  size_t next = 0;
  // Both lists run from high to low, so one pass accumulates the players. With levels 1, 2, 3
  // reported and highest levels 3 (2 players) and 1 (5 players), the steps are 2, 2, 7, then
  // reversed to start at level 1.
  for (auto level = dashboard.summary.levels.rbegin(); level != dashboard.summary.levels.rend(); ++level) {
    if (level->first < 1) continue;
    while (next < highest.size() && Number(highest[next][0]) >= level->first) reached += Number(highest[next++][1]);
    dashboard.funnel.emplace_back(level->first, reached);
  }
  std::reverse(dashboard.funnel.begin(), dashboard.funnel.end());
  for (const auto& row :
       query("SELECT name, events FROM event_counts WHERE scope = ?1 AND events > 0 ORDER BY name", scope))
    dashboard.events[row[0]] = Number(row[1]);
  return dashboard;
}

std::vector<ProgressReport> ReadReports(const SqlQuery& query, int64_t limit) {
  std::vector<ProgressReport> out;
  // The inner query picks the newest ids; the outer one puts them back in ascending order.
  const SqlRows reports = query(
      "SELECT id, game_id, gaid, CAST(score AS TEXT), received_at FROM"
      " (SELECT * FROM reports ORDER BY id DESC LIMIT CAST(?1 AS BIGINT)) newest ORDER BY id",
      {std::to_string(limit)});
  for (const auto& row : reports) {
    ProgressReport report;
    report.gameId = row[1];
    report.advertisingId = row[2];
    if (!row[3].empty()) report.score = std::stoll(row[3]);
    report.receivedAt = row[4];
    // One further query per report; position restores the order of its pairs.
    for (const auto& pair :
         query("SELECT name, value FROM report_pairs WHERE report_id = CAST(?1 AS BIGINT) ORDER BY position", {row[0]}))
      report.pairs.emplace_back(pair[0], pair[1]);
    out.push_back(std::move(report));
  }
  return out;
}
