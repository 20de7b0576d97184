#pragma once
// LocalClock: where the offline reward reads the local date and time that it
// stamps under "OLD_LOGIN_TIME", and the text form of that stamp.
//
// The game asks LocalClock::Current(); that is the system's wall clock in the
// local time zone unless a test (or a tool) installs another clock, so the
// offline reward can be checked for minutes, hours or days away without
// waiting. Elapsed time is the plain difference of two local wall times, as
// the stamp holds no time zone.
//
// Stamp text: "MM/dd/yyyy HH:mm:ss" (the general date-and-time form of the
// invariant culture, 24-hour clock), e.g. "05/01/2024 13:45:07". One fixed
// form, not the desktop's locale, so a changed locale never makes an old
// stamp unreadable. Main thread only.

#include <chrono>
#include <string>
#include <string_view>

/// Source of the local date and time; installed clocks are owned by their installer.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  /// The local date and time now, to the second.
  virtual std::chrono::local_seconds Now() const = 0;

  /// The installed clock, else the system's wall clock.
  static const LocalClock& Current();
  /// Installs `clock` (kept alive by the caller until replaced); null returns
  /// to the system clock.
  static void SetCurrent(const LocalClock* clock);

  /// The stamp text of `time` ("MM/dd/yyyy HH:mm:ss").
  static std::string Format(std::chrono::local_seconds time);
  /// Reads a stamp text; false (out untouched) for anything but a valid
  /// date and time in exactly that form.
  static bool TryParse(std::string_view text, std::chrono::local_seconds& out);
};
