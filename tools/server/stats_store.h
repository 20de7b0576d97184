#pragma once
// StatsStore: where cannonfall-server keeps what the games send, behind one
// interface with two backends: SqliteStatsStore (a file, the default) and
// PostgresStatsStore (a PostgreSQL database that several servers share).
// Both keep the same tables and give the same answers.
//
// Raw tables: reports (one row per progress report), report_pairs (its pairs
// after game_id and gaid, in the order sent) and analytics_events (one row
// per JSON line of an analytics batch). Beside them, aggregates updated in
// the same transaction as each report or batch, so that a summary reads a
// few small rows instead of scanning the reports: totals, players, levels,
// the level funnel, hourly and daily buckets and events by name, each once
// for every game ("*") and once per game ("g:" + game id).
//
// Every value that comes from a request reaches SQL only as a bound
// parameter.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// A database that cannot be opened or written; the message says why.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProgressReport {
  std::string gameId;
  std::string advertisingId;
  std::vector<std::pair<std::string, std::string>> pairs;  ///< in the order sent
  std::optional<int64_t> score;                            ///< the "score" pair, when there was one
  std::string receivedAt;                                  ///< filled when read back

  /// The level of a plain level report (exactly "score" then
  /// "is_new_record", the score 0 to kMaxLevel), the report a level-up
  /// sends; nothing for any other report (amounts, custom pairs, scores
  /// raised by a multiplier).
  std::optional<int64_t> PlainLevel() const;
  static constexpr int64_t kMaxLevel = 1'000'000;
};

/// One analytics event as stored: its JSON line and what the aggregates
/// need of it.
struct AnalyticsEvent {
  std::string line;           ///< the event as one JSON object
  std::string name;           ///< its "name", or empty
  std::string gameId;         ///< its game ("game_id" of the event or of its parameters), or empty
  std::string advertisingId;  ///< its player ("gaid" or "advertising_id"), or empty

  /// Reads the fields above from a parsed line; nothing when it is not a
  /// JSON object.
  static std::optional<AnalyticsEvent> FromLine(const std::string& line);
};

struct StatsSummary {
  int64_t reports = 0;
  int64_t players = 0;                ///< distinct advertising ids
  int64_t maxLevel = 0;               ///< highest plain level reported, 0 when none
  std::map<int64_t, int64_t> levels;  ///< plain level -> reports of it
  int64_t analyticsEvents = 0;
};

struct StatsBucket {
  std::string start;  ///< "YYYY-MM-DDTHH" for an hour, "YYYY-MM-DD" for a day
  int64_t players = 0;
  int64_t reports = 0;
};

struct StatsDashboard {
  StatsSummary summary;
  std::vector<StatsBucket> perHour;                 ///< the latest kDashboardHours hours with reports, oldest first
  std::vector<StatsBucket> perDay;                  ///< the latest kDashboardDays days with reports, oldest first
  std::vector<std::pair<int64_t, int64_t>> funnel;  ///< level -> players who reached at least it
  std::map<std::string, int64_t> events;            ///< analytics events by name
  static constexpr int kDashboardHours = 48;
  static constexpr int kDashboardDays = 60;
};

struct ErasedCounts {
  int64_t reports = 0;
  int64_t events = 0;
};

class StatsStore {
 public:
  virtual ~StatsStore() = default;

  /// Stores one report with all its pairs and its aggregates, or nothing.
  /// `receivedAt` is a UTC time "YYYY-MM-DDTHH:MM:SS.mmmZ". Throws StoreError.
  virtual void AddReport(const ProgressReport& report, const std::string& receivedAt) = 0;
  /// Stores every event of a batch, or none. Throws StoreError.
  virtual void AddAnalytics(const std::vector<AnalyticsEvent>& events, const std::string& receivedAt) = 0;
  /// Counts over all games, or over one when `gameId` is given. Never waits
  /// for a write: it reads its own snapshot.
  virtual StatsSummary Summary(const std::optional<std::string>& gameId) = 0;
  /// What the operators' dashboard shows, for all games or one.
  virtual StatsDashboard Dashboard(const std::optional<std::string>& gameId) = 0;
  /// The last `limit` reports, oldest first, for inspection.
  virtual std::vector<ProgressReport> Reports(int64_t limit) = 0;
  /// Erases every report and event of one advertising id.
  virtual ErasedCounts ErasePlayer(const std::string& advertisingId) = 0;
  /// Erases every report and event received before `cutoff` (same form as
  /// `receivedAt`).
  virtual ErasedCounts EraseBefore(const std::string& cutoff) = 0;
};

/// True when `db` names a PostgreSQL database ("postgresql://..." or
/// "postgres://...", a libpq connection URI) rather than a file.
bool IsPostgresUri(const std::string& db);
/// Opens the store that `db` names. Throws StoreError.
std::unique_ptr<StatsStore> OpenStatsStore(const std::string& db);
