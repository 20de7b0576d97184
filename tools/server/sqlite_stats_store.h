#pragma once
// SqliteStatsStore: the store in one SQLite file (`--db FILE`), for one
// server. Writes go through one connection, one at a time; summaries read
// through connections of their own in WAL mode, each in its own snapshot,
// so a summary never waits for a write nor holds one up. The write-ahead log
// is copied into the file by a thread of its own, not in a writer's commit.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "report_batcher.h"
#include "sqlite_connection.h"
#include "stats_store.h"
#include "store_schema.h"

class SqliteStatsStore : public StatsStore {
 public:
  /// The write-ahead log's size past which the next checkpoint waits for the
  /// readers and empties it (a log that only ever gets passive checkpoints
  /// grows without bound while reports keep coming).
  static constexpr int64_t kLogLimitBytes = 64 * 1024 * 1024;

  /// Opens (or makes) the database at `path`. Throws StoreError.
  explicit SqliteStatsStore(const std::string& path, int64_t logLimitBytes = kLogLimitBytes);
  ~SqliteStatsStore() override;

  void AddReport(const ProgressReport& report, const std::string& receivedAt) override;
  void AddAnalytics(const std::vector<AnalyticsEvent>& events, const std::string& receivedAt) override;
  StatsSummary Summary(const std::optional<std::string>& gameId) override;
  StatsDashboard Dashboard(const std::optional<std::string>& gameId) override;
  std::vector<ProgressReport> Reports(int64_t limit) override;
  ErasedCounts ErasePlayer(const std::string& advertisingId) override;
  ErasedCounts EraseBefore(const std::string& cutoff) override;

  /// One round of the checkpoint thread: copies the log into the file and,
  /// when the log has grown past its limit, empties it while writes wait.
  void CheckpointNow();

 private:
  class ReadLease;
  void WriteReport(const ProgressReport& report, const std::string& receivedAt);
  void AddToScope(const std::string& scope, const ProgressReport& report, std::optional<int64_t> level,
                  const std::string& receivedAt);
  /// Runs `work` in one write transaction, rolled back when it throws.
  template <typename Work>
  void InWriteTransaction(Work work);
  ErasedCounts Erase(store_schema::Erasure what, const std::string& value);

  std::string path_;
  int64_t logLimitBytes_;
  std::mutex writeLock_;
  std::unique_ptr<SqliteConnection> writer_;
  std::mutex readersLock_;
  std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
  ReportBatcher batcher_;
  // Copies the log into the file once a second, off the writers' path.
  void Checkpoint();
  std::mutex checkpointLock_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::mutex checkpointRound_;
  std::unique_ptr<SqliteConnection> checkpointConnection_;
  std::thread checkpointer_;
};
