/*
 * Formats a system clock time as fixed-width UTC text with milliseconds.
 */
#include "utc_timestamp.h"

#include <cstdio>
#include <ctime>

std::string UtcTimestamp(std::chrono::system_clock::time_point time) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // Division truncates toward zero, so times before 1970 need rounding down: -1 ms becomes second
  // -1 with 999 ms.
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
  const int rest = static_cast<int>(((millis % 1000) + 1000) % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, rest);
  return text;
}
