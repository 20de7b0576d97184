/*
 * Picks the storage backend from the form of the database name, and derives from reports and
 * analytics lines the few fields that the aggregates count by.
 */
#include "stats_store.h"

#include <nlohmann/json.hpp>

#include "postgres_stats_store.h"
#include "sqlite_stats_store.h"

std::optional<int64_t> ProgressReport::PlainLevel() const {
  // Position matters: "is_new_record" before "score", or a third pair, makes the report no plain
  // level.
  if (pairs.size() != 2 || pairs[0].first != "score" || pairs[1].first != "is_new_record" || !score)
    return std::nullopt;
  if (*score < 0 || *score > kMaxLevel) return std::nullopt;
  return score;
}

namespace {

// Returns the first name that holds a text; a number or null there is passed over, and no match
// gives "".
std::string TextField(const nlohmann::json& object, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto found = object.find(name);
    if (found != object.end() && found->is_string()) return found->get<std::string>();
  }
  return {};
}

}  // namespace

std::optional<AnalyticsEvent> AnalyticsEvent::FromLine(const std::string& line) {
  nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
  if (event.is_discarded() || !event.is_object()) return std::nullopt;
  AnalyticsEvent out;
  out.line = event.dump();
  out.name = TextField(event, {"name"});
  out.gameId = TextField(event, {"game_id"});
  out.advertisingId = TextField(event, {"gaid", "advertising_id"});
  auto parameters = event.find("parameters");
  // Parameters only fill gaps: a game_id on the event itself wins over one inside "parameters".
  if (parameters != event.end() && parameters->is_object()) {
    if (out.gameId.empty()) out.gameId = TextField(*parameters, {"game_id"});
    if (out.advertisingId.empty()) out.advertisingId = TextField(*parameters, {"gaid", "advertising_id"});
  }
  return out;
}

bool IsPostgresUri(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<StatsStore> OpenStatsStore(const std::string& db) {
  // Anything without a PostgreSQL prefix is taken as an SQLite file name.
  if (IsPostgresUri(db)) return std::make_unique<PostgresStatsStore>(db);
  return std::make_unique<SqliteStatsStore>(db);
}
