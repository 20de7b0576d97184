/*
 * Supplies local wall time as a time point without a zone and converts it to and from a fixed
 * 19-character stamp. Current returns the installed clock or falls back to the system one. Format
 * and TryParse use the same layout, so a stamp with a four-digit year reads back to the same
 * second.
 */
#include "economy/local_clock.h"

#include <cstdio>
#include <ctime>

namespace {

/// The wall clock in the local time zone.
class SystemLocalClock final : public LocalClock {
 public:
  std::chrono::local_seconds Now() const override {
    using namespace std::chrono;
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, hence the offsets: 124 and 4 stand for May
    // 2024.
    const local_days day = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
  }
};

const SystemLocalClock systemClock;
const LocalClock* installed = nullptr;

/// Reads exactly `count` digits at `pos`; false on anything else.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    // Signs and spaces fail here too, so an accepted number is not negative.
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

}  // namespace

const LocalClock& LocalClock::Current() { return installed ? *installed : systemClock; }

void LocalClock::SetCurrent(const LocalClock* clock) { installed = clock; }

std::string LocalClock::Format(std::chrono::local_seconds time) {
  using namespace std::chrono;
  // floor also rounds down for times before 1970, which keeps the time of day taken from it
  // between 0 and 24 hours.
  const local_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

bool LocalClock::TryParse(std::string_view text, std::chrono::local_seconds& out) {
  using namespace std::chrono;
  // "MM/dd/yyyy HH:mm:ss" is 19 characters with its separators at fixed places.
  if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return false;
  int month = 0, dayOfMonth = 0, yearNumber = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, dayOfMonth) || !ReadDigits(text, 6, 4, yearNumber) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
    return false;
  const year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                            day{static_cast<unsigned>(dayOfMonth)}};
  // ok() checks the day against its month and leap year: 02/29/2024 passes, 02/29/2023 does not.
  // The time fields need only upper bounds, as ReadDigits yields no negative values.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
  // The first write to out, after the last check, so a refused text leaves the caller's value as
  // it was.
  out = local_days{date} + hours{hour} + minutes{minute} + seconds{second};
  return true;
}
