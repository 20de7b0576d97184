#pragma once
// StatsStore: the server's SQLite database. Every value that comes from a
// request reaches SQL only as a bound parameter. One connection, guarded by
// a lock, since the HTTP server answers on several threads.
//
// Tables: reports (one row per progress report: game id, advertising id,
// the score when it had one, receipt time), report_pairs (every pair of a
// report after game_id and gaid, in the order sent) and analytics_events
// (one row per JSON line of an analytics batch).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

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
};

struct StatsSummary {
  int64_t reports = 0;
  int64_t players = 0;                ///< distinct advertising ids
  int64_t maxLevel = 0;               ///< highest score reported, 0 when none
  std::map<int64_t, int64_t> levels;  ///< score -> reports of it
  int64_t analyticsEvents = 0;        ///< over all games
};

class StatsStore {
 public:
  /// Opens (or makes) the database at `path`. Throws StoreError.
  explicit StatsStore(const std::string& path);
  ~StatsStore();
  StatsStore(const StatsStore&) = delete;
  StatsStore& operator=(const StatsStore&) = delete;

  /// Stores one report with all its pairs, or nothing. Throws StoreError.
  void AddReport(const ProgressReport& report, const std::string& receivedAt);
  /// Stores every line of a batch, or none. Throws StoreError.
  void AddAnalytics(const std::vector<std::string>& lines, const std::string& receivedAt);
  /// Counts over all reports, or those of one game when `gameId` is given.
  StatsSummary Summary(const std::optional<std::string>& gameId);
  /// The last `limit` reports, oldest first, for inspection.
  std::vector<ProgressReport> Reports(int64_t limit);

 private:
  void Execute(const char* sql);

  std::mutex lock_;
  sqlite3* db_ = nullptr;
};
