#pragma once
// PostgresStatsStore: the store in a PostgreSQL database (`--db
// postgresql://...`, a libpq connection URI) that several servers may
// share: each report is one transaction, so it is stored exactly once
// whichever server took it. A report or a batch is one call of a function
// kept in the database (one round trip); each thread works on a connection
// of its own from a pool; a summary is one statement, in a snapshot of its
// own, and the dashboard reads a read-only snapshot, so neither waits for
// writes nor holds them up.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "postgres_connection.h"
#include "report_batcher.h"
#include "stats_store.h"
#include "store_schema.h"

class PostgresStatsStore : public StatsStore {
 public:
  /// Connections one store opens at most (its server's share of the
  /// database's max_connections); more callers wait for one.
  static constexpr int kMaxConnections = 16;

  /// Connects and makes the tables when they are missing (not on a
  /// read-only replica, which has its primary's). Throws StoreError.
  explicit PostgresStatsStore(std::string uri);

  void AddReport(const ProgressReport& report, const std::string& receivedAt) override;
  void AddAnalytics(const std::vector<AnalyticsEvent>& events, const std::string& receivedAt) override;
  StatsSummary Summary(const std::optional<std::string>& gameId) override;
  StatsDashboard Dashboard(const std::optional<std::string>& gameId) override;
  std::vector<ProgressReport> Reports(int64_t limit) override;
  ErasedCounts ErasePlayer(const std::string& advertisingId) override;
  ErasedCounts EraseBefore(const std::string& cutoff) override;

 private:
  class Lease;
  /// Runs `work` in one transaction opened by `begin` (null: `work` is one
  /// statement, a transaction by itself), again when the database chose it
  /// to break a deadlock or a serialisation conflict.
  template <typename Work>
  auto InTransaction(const char* begin, Work work);
  ErasedCounts Erase(store_schema::Erasure what, const std::string& value);
  void WriteReports(const std::vector<ReportBatcher::Item>& items);

  std::string uri_;
  std::mutex lock_;
  std::condition_variable released_;
  int open_ = 0;  ///< connections open, idle or in use
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  ReportBatcher batcher_;
};
