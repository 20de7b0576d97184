/*
 * Erases old data through the store at most once per kInterval, with the cutoff counted back from
 * the given clock.
 */
#include "retention_sweeper.h"

#include "utc_timestamp.h"

RetentionSweeper::RetentionSweeper(StatsStore& store, int days, Clock clock)
    : store_(store), retention_(std::chrono::hours(24) * days), clock_(std::move(clock)) {}

std::optional<ErasedCounts> RetentionSweeper::SweepIfDue() {
  const auto now = clock_();
  if (lastSweep_ && now - *lastSweep_ < kInterval) return std::nullopt;
  // Set before erasing, so a failed sweep also waits for the next interval.
  lastSweep_ = now;
  return store_.EraseBefore(UtcTimestamp(now - retention_));
}
