#pragma once
// RunTimeline: the summary's counts as a CSV file, one row per minute of
// play and a last row when the run ends, so that a run's course can be
// plotted, not only its end. The columns:
//   seconds,game_clock,level,money,waves,blocks_destroyed,blocks_at_bottom,
//   game_overs,upgrades_bought,quests_collected,interstitials_shown,
//   rewarded_videos_completed
// Seconds and the game clock are printed as the summary prints them (to
// 1/100 s) and money exactly, so the last row reads the same as the
// summary. Each row is flushed as it is written: a run stopped early keeps
// the minutes it played. Main thread only.

#include <cstdint>
#include <cstdio>
#include <string>

#include "content/game_summary.h"

class RunTimeline {
 public:
  /// Seconds of play between two rows.
  static constexpr double kRowSeconds = 60;
  /// The first line of the file.
  static const char* Header();
  /// One row, without its line end.
  static std::string Row(const GameSummary::Counts& counts, double seconds, double gameClock);

  RunTimeline() = default;
  RunTimeline(const RunTimeline&) = delete;
  RunTimeline& operator=(const RunTimeline&) = delete;
  ~RunTimeline();

  /// Creates (or empties) `path` and writes the header; empty when that
  /// worked, else why not.
  std::string Open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  /// After frame number `frame`, which ended at `seconds` of play with
  /// frames `step` long: writes a row when a whole minute was reached.
  void AfterFrame(int64_t frame, double seconds, double step, double gameClock, const GameSummary::Counts& counts);
  /// When the run ends: the last row, unless that frame has its row
  /// already; then closes the file. False when a row could not be written.
  bool Finish(int64_t frame, double seconds, double gameClock, const GameSummary::Counts& counts);

 private:
  void Write(int64_t frame, double seconds, double gameClock, const GameSummary::Counts& counts);

  std::FILE* file_ = nullptr;
  double nextRowAt_ = kRowSeconds;
  int64_t lastRowFrame_ = -1;
};
