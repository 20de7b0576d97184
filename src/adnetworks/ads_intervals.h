#pragma once
// AdsIntervals: the clock behind the interval rules, shared by all units.
// It remembers when the app started and when the last interstitial or
// rewarded video closed, and keeps the first-launch date in the store
// ("FIRST_LAUNCH_DATE", UTC, "YYYY-MM-DD HH:MM:SS").
//
// "Now" is the UTC time at the start of the run plus the real time the
// frame clock has counted since, so the rules follow wall-clock time in the
// window and the manual clock in tests and headless runs. The clock starts
// on the first question and belongs to the running World: a new World is a
// new run. Main thread only.

#include <chrono>
#include <optional>
#include <string>

namespace AdNetworks {

class AdsIntervals {
 public:
  /// A UTC date-time with fractions of a second.
  using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;
  static constexpr const char* FIRST_LAUNCH_DATE_KEY = "FIRST_LAUNCH_DATE";

  AdsIntervals() = delete;

  /// Starts the clock now (app start = now minus the game time so far).
  static void Initialize();
  /// Starts the clock unless it runs.
  static void CheckInit();
  static bool isInitied();
  /// An interstitial or rewarded video closed: the between-ads delay restarts.
  static void OnAdsWatch();
  static DateTime lastTimeShow();
  static double secondsAfterLastAds();
  static double secondsAfterInit();
  static double secondsAfterFirstLaunch();
  /// The stored first-launch date (stored now as the app start when absent;
  /// the earliest date when the stored text does not read as one).
  static DateTime firstLauncDate();
  static void SetFirstLauncDate(DateTime date);

  /// The current UTC time as the clock sees it.
  static DateTime UtcNow();
  /// The earliest date: 0001-01-01 00:00:00.
  static DateTime MinDate();
  static std::string FormatDate(DateTime date);
  static std::optional<DateTime> ParseDate(const std::string& text);
};

}  // namespace AdNetworks
