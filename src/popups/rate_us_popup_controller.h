#pragma once
// RateUsPopupController: decides when to ask the player for a store rating.
// First an opinion question ("Do you like the game?"): "Yes" leads to the
// rate dialog, "No" stops all asking for good. Asking needs the player's
// percentile (1..99, drawn once; 0 in debug mode) at or below the remote
// experiment percentage, the delay since start-up or the last dialog over,
// and enough qualifying events (the game counts level-ups). Every step goes
// to analytics. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "kit/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"

class RateUsPopupController : public WexaKit::SingletonMono<RateUsPopupController> {
 public:
  using UtcClock = std::chrono::system_clock;

  static constexpr const char* FB_USER_SHOW_PERCENTAGE = "rate_dialog_show_percentage";
  static constexpr const char* FB_SHOW_AFTER_EVENTS_COUNTED = "rate_dialog_matches_required";
  static constexpr const char* FB_SHOW_AFTER_TIME_SECONDS = "rate_dialog_delay";
  static constexpr const char* USER_RATEUS_POPUP_PERCENT_KEY = "RATE_US_PERCENT";
  int32_t _showAfterEventCounted = 0;
  int32_t _secondsToNextShowing = 90;
  bool _isSaveEventCountingBetweenSessions = false;
  bool _isTriggerOnStart = false;
  static inline bool _isTriggeredOnStart = false;
  bool _isDebug = true;
  static constexpr const char* USER_SAY_NO_KEY = "USER_SAY_NO";
  int32_t _eventsCounter = 0;
  UtcClock::time_point _timeStart{};
  Event<> onDialogShow;
  UtcClock::time_point nextTimeShow{};
  bool _isLog = true;

  static constexpr const char* kEventsCounterKey = "RateUsEventsCounter";
  static constexpr const char* kAlreadyRatedKey = "RateUs_alreadyRated";

  /// The current UTC time (tests replace it).
  std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };
  /// Draws the player's percentile, 1..99. A generator of its own: drawing
  /// from the game's seeded one would change a seeded run's play.
  std::function<int32_t()> drawPercent = DrawPercent;

  void Start() override;
  void OnDestroy() override;

  /// Optionally counts one event, then shows the opinion dialog after `delay`
  /// seconds of game time when every condition holds.
  void OpinionDialogShow(bool isAddEvent, float delay);
  /// Shows the rate dialog directly.
  void RateUsDialogShow();
  void AddEventCounter();

  int32_t eventsCounter() const;
  void SetEventsCounter(int32_t value);
  int32_t userPercent() const;
  bool isEnabledByExperiment() const;
  bool isAllowedByTime() const;
  bool isDialogReady() const;
  bool isUserSayNo() const;
  bool isAlreadyRated() const;

 private:
  void ShowOpinionDialog();
  void OnFbaseUpdated();
  void SetNextTimeShow();
  void Log(const std::string& line) const;
  void Send(const std::string& event) const;
  int32_t RemoteDelay() const;
  Routine TriggerOnStart();
  static int32_t DrawPercent();

  EventToken remoteToken_ = 0;
};
