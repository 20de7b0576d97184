/*
 * Collects frame times and allocation counts and turns them into a two-line text report. Recording
 * appends in arrival order and marks the sorted copy stale; the next percentile query rebuilds it,
 * so one report sorts at most once for its three percentiles.
 */
#include "platform/engine/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameStats::Reserve(size_t frames) { times_.reserve(frames); }

void FrameStats::Record(double microseconds, long long allocations) {
  times_.push_back(microseconds);
  sortedValid_ = false;
  allocationSum_ += allocations;
  allocationMax_ = std::max(allocationMax_, allocations);
}

double FrameStats::TimePercentile(double p) const {
  if (times_.empty()) return 0;
  if (!sortedValid_) {
    // Reserve covers times_ only, so this copy may allocate on the first query after a Record.
    sorted_ = times_;
    std::sort(sorted_.begin(), sorted_.end());
    sortedValid_ = true;
  }
  // Nearest rank: the smallest time that at least p of the frames stay within.
  const double rank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted_.size()));
  // With 4 frames, p 0.5 gives rank 2, index 1. At p 0 the rank is 0, and subtracting one would
  // wrap the unsigned index.
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted_[std::min(index, sorted_.size() - 1)];
}

double FrameStats::MaxTime() const { return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end()); }

double FrameStats::MeanAllocations() const {
  return times_.empty() ? 0 : static_cast<double>(allocationSum_) / static_cast<double>(times_.size());
}

long long FrameStats::MaxAllocations() const { return allocationMax_; }

std::string FrameStats::Format(bool allocationsCounted) const {
  char line[160];
  std::snprintf(line, sizeof line, "frame time: p50 %.0f us, p99 %.0f us, p99.9 %.0f us, max %.0f us\n",
                TimePercentile(0.5), TimePercentile(0.99), TimePercentile(0.999), MaxTime());
  // Copied out because the second line reuses the buffer.
  std::string text = line;
  if (allocationsCounted)
    std::snprintf(line, sizeof line, "allocations per frame: mean %.2f, max %lld\n", MeanAllocations(),
                  MaxAllocations());
  else
    std::snprintf(line, sizeof line, "allocations per frame: not counted in this program\n");
  return text + line;
}
