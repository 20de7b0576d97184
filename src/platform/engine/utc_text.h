#pragma once
// UtcText: a moment written in UTC with a strftime pattern, the one place
// the log lines, event stamps and file names of the game format a date.

#include <chrono>
#include <ctime>
#include <string>

inline std::string UtcText(std::chrono::system_clock::time_point when, const char* pattern) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, pattern, &utc);
  return std::string(text, length);
}
