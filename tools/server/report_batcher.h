#pragma once
// ReportBatcher: reports that arrive while another is being written wait
// and are then written together, in one transaction (a group commit): the
// aggregate rows that every report updates, and the commit's flush to disk,
// are paid once per batch instead of once per report. Each caller still
// returns only once its own report is committed, and a report that fails
// fails alone: a batch that cannot be written is written again report by
// report.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "stats_store.h"

class ReportBatcher {
 public:
  struct Item {
    const ProgressReport* report;
    const std::string* receivedAt;
  };
  /// Writes every item in one transaction, or throws and writes none.
  using WriteBatch = std::function<void(const std::vector<Item>& items)>;
  static constexpr size_t kMaxBatch = 256;

  explicit ReportBatcher(WriteBatch write) : write_(std::move(write)) {}

  /// Returns once the report is committed; throws what writing it threw.
  void Add(const ProgressReport& report, const std::string& receivedAt);

 private:
  struct Pending {
    Item item;
    bool done = false;
    std::exception_ptr error;
  };
  void Write(const std::vector<Pending*>& batch);

  WriteBatch write_;
  std::mutex lock_;
  std::condition_variable written_;
  std::vector<Pending*> waiting_;
  bool writing_ = false;
};
