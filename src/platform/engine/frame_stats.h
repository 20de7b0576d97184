#pragma once
// FrameStats: the wall time and heap allocations of each frame of a run,
// summed up as percentiles for `--frame-stats`. The caller decides which
// frames count (the game counts those after its first wave is in) and
// measures each one itself; this only keeps and sums the figures.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class FrameStats {
 public:
  /// Room for `frames` frames up front, so recording never allocates.
  void Reserve(size_t frames);
  /// One frame: its wall time in microseconds and the allocations it made.
  void Record(double microseconds, long long allocations);
  size_t frames() const { return times_.size(); }

  /// The time at fraction `p` (0..1) of the sorted frame times (nearest
  /// rank), 0 without frames.
  double TimePercentile(double p) const;
  double MaxTime() const;
  double MeanAllocations() const;
  long long MaxAllocations() const;

  /// "frame time: p50 A us, p99 B us, p99.9 C us, max D us\n"
  /// "allocations per frame: mean E, max F\n"; without counted allocations
  /// (a program that does not count them) the second line says so.
  std::string Format(bool allocationsCounted) const;

 private:
  std::vector<double> times_;
  mutable std::vector<double> sorted_;
  mutable bool sortedValid_ = false;
  long long allocationSum_ = 0;
  long long allocationMax_ = 0;
};
