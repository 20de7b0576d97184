// Frame statistics: nearest-rank percentiles of the frame times, the
// allocation figures, and the two report lines.
#include <gtest/gtest.h>

#include "platform/engine/frame_stats.h"

namespace {

/// 1000 frames of 1..1000 us, in a shuffled order, allocating on every
/// hundredth frame.
FrameStats ThousandFrames() {
  FrameStats stats;
  for (int i = 0; i < 1000; ++i) {
    const int us = (i * 379) % 1000 + 1;  // 379 is prime to 1000: each value once
    stats.Record(us, us % 100 == 0 ? us / 100 : 0);
  }
  return stats;
}

TEST(FrameStats, PercentilesAreNearestRankOverAllFrames) {
  const FrameStats stats = ThousandFrames();
  struct Case {
    double p;
    double us;
  };
  for (const Case& c : {Case{0.5, 500}, Case{0.99, 990}, Case{0.999, 999}, Case{1.0, 1000}, Case{0.0, 1}})
    EXPECT_DOUBLE_EQ(stats.TimePercentile(c.p), c.us) << c.p;
  EXPECT_DOUBLE_EQ(stats.MaxTime(), 1000);
}

TEST(FrameStats, AllocationsAreAveragedOverEveryFrame) {
  const FrameStats stats = ThousandFrames();
  EXPECT_DOUBLE_EQ(stats.MeanAllocations(), 55.0 / 1000.0);  // 1 + 2 + ... + 10
  EXPECT_EQ(stats.MaxAllocations(), 10);
}

TEST(FrameStats, ReportLines) {
  FrameStats stats;
  stats.Record(40.4, 0);
  stats.Record(60.6, 3);
  EXPECT_EQ(stats.Format(true),
            "frame time: p50 40 us, p99 61 us, p99.9 61 us, max 61 us\n"
            "allocations per frame: mean 1.50, max 3\n");
  EXPECT_EQ(stats.Format(false),
            "frame time: p50 40 us, p99 61 us, p99.9 61 us, max 61 us\n"
            "allocations per frame: not counted in this program\n");
  // No frame counted (a run that ended before the first wave).
  EXPECT_EQ(FrameStats().Format(true),
            "frame time: p50 0 us, p99 0 us, p99.9 0 us, max 0 us\n"
            "allocations per frame: mean 0.00, max 0\n");
}

}  // namespace
