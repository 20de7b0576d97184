#pragma once
// RetentionSweeper: with --retain-days N, every report and analytics event
// older than N days is erased, once an hour. The clock is given, so tests
// move time by hand.

#include <chrono>
#include <functional>
#include <optional>

#include "stats_store.h"

class RetentionSweeper {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr std::chrono::hours kInterval{1};
  /// The longest retention taken (a hundred years).
  static constexpr int kMaxDays = 36500;

  RetentionSweeper(StatsStore& store, int days, Clock clock);

  /// Erases what is older than the retention if no sweep ran in the last
  /// hour (the first call always sweeps); answers what was erased, nothing
  /// when no sweep was due. Throws StoreError.
  std::optional<ErasedCounts> SweepIfDue();

 private:
  StatsStore& store_;
  std::chrono::hours retention_;
  Clock clock_;
  std::optional<std::chrono::system_clock::time_point> lastSweep_;
};
