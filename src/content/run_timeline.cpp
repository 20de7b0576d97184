/*
 * Logs a run's counts as CSV: Open writes the header, AfterFrame adds a row when the next one is
 * due, and Finish adds the closing row and closes the file. With no file open, AfterFrame does
 * nothing and Finish returns true.
 */
#include "content/run_timeline.h"

#include <cerrno>
#include <cstring>

const char* RunTimeline::Header() {
  return "seconds,game_clock,level,money,waves,blocks_destroyed,blocks_at_bottom,game_overs,upgrades_bought,"
         "quests_collected,interstitials_shown,rewarded_videos_completed";
}

std::string RunTimeline::Row(const GameSummary::Counts& c, double seconds, double gameClock) {
  char head[64];
  std::snprintf(head, sizeof head, "%.2f,%.2f,%d,", seconds, gameClock, c.level);
  char tail[128];
  // The argument order must match the columns in Header.
  std::snprintf(tail, sizeof tail, ",%d,%d,%d,%d,%d,%d,%d,%d", c.waves, c.blocksDestroyed, c.blocksAtBottom,
                c.gameOvers, c.upgradesBought, c.questsCollected, c.interstitialsShown, c.rewardedCompleted);
  // Money is joined as a string, so its length is not bound by either buffer.
  return head + c.money.ToString() + tail;
}

RunTimeline::~RunTimeline() {
  // Finish clears the pointer, so a finished file is not closed twice.
  if (file_) std::fclose(file_);
}

std::string RunTimeline::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return std::strerror(errno);
  std::fprintf(file_, "%s\n", Header());
  std::fflush(file_);
  return "";
}

void RunTimeline::AfterFrame(int64_t frame, double seconds, double step, double gameClock,
                             const GameSummary::Counts& counts) {
  // The clock adds up steps of 1/60 s: a minute is reached within half a step.
  if (!file_ || seconds < nextRowAt_ - step / 2) return;
  // Stepping from the due time rather than from `seconds` stops drift: a row written at 60.01
  // leaves the next due at 120.
  nextRowAt_ += kRowSeconds;
  Write(frame, seconds, gameClock, counts);
}

bool RunTimeline::Finish(int64_t frame, double seconds, double gameClock, const GameSummary::Counts& counts) {
  if (!file_) return true;
  if (frame != lastRowFrame_) Write(frame, seconds, gameClock, counts);
  // The error flag must be read before fclose ends the stream's life.
  const bool written = !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return written && closed;
}

void RunTimeline::Write(int64_t frame, double seconds, double gameClock, const GameSummary::Counts& counts) {
  lastRowFrame_ = frame;
  std::fprintf(file_, "%s\n", Row(counts, seconds, gameClock).c_str());
  std::fflush(file_);
}
