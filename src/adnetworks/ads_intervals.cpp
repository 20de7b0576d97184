/*
 * Answers how long ago the run started, the last ad closed and the app was first launched. All
 * three are measured against one "now": a UTC anchor taken once per World plus the engine's real
 * time. Questions pass through CheckInit, which sets the start times on first use, while the
 * first-launch date is also kept as text in PlayerPrefs.
 */
#include "adnetworks/ads_intervals.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace AdNetworks {
namespace {

using Seconds = std::chrono::duration<double>;

struct ClockState {
  uint64_t world = 0;
  bool isInitied = false;
  AdsIntervals::DateTime startUtc;  // UTC at real time 0 of the run
  AdsIntervals::DateTime initTime;
  AdsIntervals::DateTime lashShowTime;
};

/// The clock of the running World; a new World starts it afresh.
ClockState& State() {
  static ClockState state;
  uint64_t world = World::Current().serial();
  if (state.world != world) {
    // Replacing the whole struct also clears isInitied, so the next question runs Initialize again
    // for the new World.
    state = ClockState{};
    state.world = world;
    // Moves the anchor back to real time 0: first asked at 12:00:10 with 10 s elapsed, it becomes
    // 12:00:00, and UtcNow adds the 10 s back.
    state.startUtc =
        AdsIntervals::DateTime(std::chrono::system_clock::now()) - Seconds(Time::realtimeSinceStartup());
  }
  return state;
}

}  // namespace

AdsIntervals::DateTime AdsIntervals::UtcNow() {
  return State().startUtc + Seconds(Time::realtimeSinceStartup());
}

void AdsIntervals::Initialize() {
  ClockState& state = State();
  state.initTime = UtcNow() - Seconds(Time::time());
  // Until an ad closes, the app start stands in for the last show, so secondsAfterLastAds equals
  // secondsAfterInit.
  state.lashShowTime = state.initTime;
}

void AdsIntervals::CheckInit() {
  ClockState& state = State();
  if (state.isInitied) return;
  state.isInitied = true;
  Initialize();
}

bool AdsIntervals::isInitied() { return State().isInitied; }

void AdsIntervals::OnAdsWatch() {
  // Started first, so that a close before any interval question does not
  // get overwritten by the clock's start.
  CheckInit();
  State().lashShowTime = UtcNow();
}

AdsIntervals::DateTime AdsIntervals::lastTimeShow() {
  CheckInit();
  return State().lashShowTime;
}

double AdsIntervals::secondsAfterLastAds() { return (UtcNow() - lastTimeShow()).count(); }

double AdsIntervals::secondsAfterInit() {
  CheckInit();
  return (UtcNow() - State().initTime).count();
}

double AdsIntervals::secondsAfterFirstLaunch() { return (UtcNow() - firstLauncDate()).count(); }

AdsIntervals::DateTime AdsIntervals::firstLauncDate() {
  CheckInit();
  if (PlayerPrefs::HasKey(FIRST_LAUNCH_DATE_KEY)) {
    std::optional<DateTime> stored = ParseDate(PlayerPrefs::GetString(FIRST_LAUNCH_DATE_KEY));
    // An unreadable text stays in the store and is not replaced; MinDate then makes
    // secondsAfterFirstLaunch very large.
    return stored ? *stored : MinDate();
  }
  DateTime start = State().initTime;
  SetFirstLauncDate(start);
  return start;
}

void AdsIntervals::SetFirstLauncDate(DateTime date) {
  PlayerPrefs::SetString(FIRST_LAUNCH_DATE_KEY, FormatDate(date));
}

AdsIntervals::DateTime AdsIntervals::MinDate() {
  using namespace std::chrono;
  return DateTime(sys_days{year{1} / January / 1});
}

std::string AdsIntervals::FormatDate(DateTime date) {
  using namespace std::chrono;
  // Rounds towards the earlier second, before 1970 too, so the time of day can't turn negative:
  // half a second before 1970 prints as 1969-12-31 23:59:59.
  auto whole = floor<seconds>(date);
  auto day = floor<days>(whole);
  year_month_day ymd{day};
  hh_mm_ss<seconds> time{whole - day};
  char text[64];  // room for any year and hour the types can hold
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return text;
}

std::optional<AdsIntervals::DateTime> AdsIntervals::ParseDate(const std::string& text) {
  using namespace std::chrono;
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return std::nullopt;
  // sscanf doesn't count %n among its six results. It stores the characters read, so "2024-01-02
  // 03:04:05Z" fails here with 19 read out of 20.
  if (used != static_cast<int>(text.size())) return std::nullopt;
  year_month_day ymd{year{y}, month{mo}, day{d}};
  // ok() rejects dates such as 30 February. The time limits matter because the sum below would
  // silently carry 24:00:00 into the next day.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return DateTime(sys_days{ymd}) + hours(h) + minutes(mi) + seconds(s);
}

}  // namespace AdNetworks
