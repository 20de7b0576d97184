/*
 * Gates the opinion question and carries the player's answers on to the rate dialog and the stored
 * flags. OpinionDialogShow tests the conditions, ShowOpinionDialog asks, and a "Yes" there leads
 * to RateUsDialogShow. The waiting time and the event counter start over when the question is
 * shown, while the answers kept in PlayerPrefs outlast the run. Start has to come first, as it
 * sets the defaults and the first waiting time; OnFbaseUpdated later replaces that time. Popup and
 * delayed callbacks hold a Ref and test it, since the controller may be gone when they run.
 */
#include "popups/rate_us_popup_controller.h"

#include <random>

#include "kit/coroutines.h"
#include "native_popups/mobile_native_popups_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/utc_text.h"
#include "services/firebase_logger.h"
#include "services/firebase_remote_config_controller.h"

namespace {

// Gives 0 for a key the service does not list and for text that is no integer. That reads as no
// delay, no events required, and a percentage below every drawn percentile.
int32_t Remote(const char* key) { return FirebaseRemoteConfigController::GetValue<int32_t>(key, 0); }

std::string Flag(bool value) { return value ? "True" : "False"; }

/// How the log lines write a moment (UTC).
constexpr const char* kLogTime = "%Y-%m-%d %H:%M:%S";

}  // namespace

void RateUsPopupController::Start() {
  _timeStart = utcNow();
  Log(" Set Fbase Dafaults...");
  FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::instance();
  if (remote) {
    remote->AddDefault(FB_USER_SHOW_PERCENTAGE, "0");
    remote->AddDefault(FB_SHOW_AFTER_EVENTS_COUNTED, std::to_string(_showAfterEventCounted));
    remote->AddDefault(FB_SHOW_AFTER_TIME_SECONDS, std::to_string(_secondsToNextShowing));
  }
  // Comes after the defaults are registered, because it reads the delay through the remote values.
  SetNextTimeShow();
  // An update raised before this point does not reach the listener, but SetNextTimeShow has then
  // already read the values it brought. The lambda holds a bare `this`, so OnDestroy must remove
  // it.
  if (remote) remoteToken_ = remote->onUpdated.Add([this] { OnFbaseUpdated(); });
  _timeStart = utcNow();
  // The flag is static: a controller created later in the same run does not trigger again.
  if (_isTriggerOnStart && !_isTriggeredOnStart) {
    _isTriggeredOnStart = true;
    StartCoroutine(TriggerOnStart());
  }
}

void RateUsPopupController::OnDestroy() {
  // A token of 0 means no listener is registered, either because none was added or because the
  // first update has already removed it.
  if (remoteToken_ != 0)
    if (FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::current())
      remote->onUpdated.Remove(remoteToken_);
  remoteToken_ = 0;
  SingletonMono<RateUsPopupController>::OnDestroy();
}

// Counts as one event and passes through the same conditions as any other request.
Routine RateUsPopupController::TriggerOnStart() {
  Log("Trigger OnStart after 3s...");
  co_await WaitForSecondsRealtime(3);
  Log("Trigger OnStart now.");
  OpinionDialogShow(true, 0);
}

void RateUsPopupController::OnFbaseUpdated() {
  // Only the first update counts.
  if (FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::current())
    remote->onUpdated.Remove(remoteToken_);
  remoteToken_ = 0;
  Log("OnFbaseUpdated");
  const int32_t delay = RemoteDelay();
  // Counts from start-up, not from the arrival of the values: with a delay of 90 and an update 10
  // seconds after start, the dialog is allowed 90 seconds after start, not 100.
  nextTimeShow = _timeStart + std::chrono::seconds(delay);
  Log("Set NextTimeShow " + UtcText(nextTimeShow, kLogTime) + " |  delay " + std::to_string(delay));
}

void RateUsPopupController::SetNextTimeShow() {
  nextTimeShow = utcNow() + std::chrono::seconds(RemoteDelay());
  Log("Next show allowed at: " + UtcText(nextTimeShow, kLogTime));
}

int32_t RateUsPopupController::RemoteDelay() const { return Remote(FB_SHOW_AFTER_TIME_SECONDS); }

void RateUsPopupController::OpinionDialogShow(bool isAddEvent, float delay) {
  if (isAddEvent) AddEventCounter();
  // Both reads write log lines of their own: read them one after the other so
  // that their lines come in this order whatever order the compiler picks
  // for the operands of one expression.
  const bool enabled = isEnabledByExperiment();
  const bool ready = isDialogReady();
  Log(Flag(enabled) + " " + Flag(ready));
  if (!isEnabledByExperiment() || !isDialogReady() || isUserSayNo() || isAlreadyRated()) return;
  // A delay of practically zero shows the dialog within this call instead of going through a
  // coroutine.
  if (delay <= 0.0001f) {
    ShowOpinionDialog();
    return;
  }
  Ref<RateUsPopupController> self = this;
  WexaKit::Coroutines::ActionDelayed(
      [self] {
        if (self) self->ShowOpinionDialog();
      },
      delay);
}

void RateUsPopupController::ShowOpinionDialog() {
  Log("Opinion Dialog showing");
  onDialogShow.Invoke();
  // From here the full delay and the full number of events are needed again, whatever the player
  // answers. Listeners of onDialogShow have run before this and still see the old counter.
  SetNextTimeShow();
  SetEventsCounter(0);
  Send("ask_opinion_dialog_show");
  Ref<RateUsPopupController> self = this;
  MobileNativePopupsController::instance()->ShowDialog(
      "", "Do you like the game?", "No", "Yes",
      [self] {
        if (!self) return;
        self->Send("ask_opinion_dialog_No_press");
        PlayerPrefs::SetInt(USER_SAY_NO_KEY, 1);
      },
      [self] {
        if (!self) return;
        self->Send("ask_opinion_dialog_yes_press");
        self->RateUsDialogShow();
      },
      [self] {
        if (self) self->Log("DISMISS");
      },
      "Yes");
}

void RateUsPopupController::RateUsDialogShow() {
  Log("RateUsDialog showing");
  Send("rate_dialog_show");
  SetEventsCounter(0);
  Ref<RateUsPopupController> self = this;
  // The callbacks follow the order of the labels. "Yes" and "No" each store a flag that
  // OpinionDialogShow checks; "Later" stores none and only restarts the delay, so the player can
  // be asked again.
  MobileNativePopupsController::instance()->ShowRate(
      "Rate Us!", "Please rate us on the Play Store", "Yes", "No", "Later",
      [self] {
        if (!self) return;
        self->Send("rate_dialog_yes_press");
        PlayerPrefs::SetInt(kAlreadyRatedKey, 1);
      },
      [self] {
        if (!self) return;
        self->Send("rate_dialog_no_press");
        PlayerPrefs::SetInt(USER_SAY_NO_KEY, 1);
      },
      [self] {
        if (!self) return;
        self->Log("LATER_CHOISE");
        self->Send("rate_dialog_later_press");
        self->SetNextTimeShow();
      });
}

void RateUsPopupController::AddEventCounter() {
  SetEventsCounter(eventsCounter() + 1);
  Log("you got " + std::to_string(eventsCounter()) + " wins");
}

// Reads the same place SetEventsCounter writes: the preference store or the field, depending on
// the setting. Changing the setting during a run switches to the other count.
int32_t RateUsPopupController::eventsCounter() const {
  return _isSaveEventCountingBetweenSessions ? PlayerPrefs::GetInt(kEventsCounterKey, 0) : _eventsCounter;
}

void RateUsPopupController::SetEventsCounter(int32_t value) {
  if (_isSaveEventCountingBetweenSessions)
    PlayerPrefs::SetInt(kEventsCounterKey, value);
  else
    _eventsCounter = value;
}

int32_t RateUsPopupController::userPercent() const {
  // A stored percentile wins even in debug mode. The debug value 0 is not stored, so a real one is
  // still drawn once debug mode is off.
  if (PlayerPrefs::HasKey(USER_RATEUS_POPUP_PERCENT_KEY)) return PlayerPrefs::GetInt(USER_RATEUS_POPUP_PERCENT_KEY);
  if (_isDebug) return 0;
  const int32_t percent = drawPercent();
  PlayerPrefs::SetInt(USER_RATEUS_POPUP_PERCENT_KEY, percent);
  Log("User RateUs percent is " + std::to_string(percent));
  return percent;
}

int32_t RateUsPopupController::DrawPercent() {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(1, 99)(generator);
}

bool RateUsPopupController::isEnabledByExperiment() const {
  const int32_t percentage = Remote(FB_USER_SHOW_PERCENTAGE);
  Log(std::string(FB_USER_SHOW_PERCENTAGE) + " = " + std::to_string(percentage));
  // With a percentage of 30, percentiles 1 to 30 pass and 31 to 99 do not. A percentage of 0
  // passes only the debug percentile 0.
  return percentage >= userPercent();
}

bool RateUsPopupController::isAllowedByTime() const { return utcNow() > nextTimeShow; }

bool RateUsPopupController::isDialogReady() const {
  const bool time = isAllowedByTime();
  const int32_t required = Remote(FB_SHOW_AFTER_EVENTS_COUNTED);
  const int32_t counter = eventsCounter();
  // Both must hold; a required count of 0 leaves the decision to the time alone.
  if (time && counter >= required) {
    Log("Dialog ready! (" + std::to_string(counter) + "/" + std::to_string(required));
    return true;
  }
  Log("Dialog not ready. Time: " + Flag(time) + " (now: " + UtcText(utcNow(), kLogTime) + " next show: " +
      UtcText(nextTimeShow, kLogTime) + "delay " + std::to_string(RemoteDelay()) + "  events: " + std::to_string(counter) +
      "/" + std::to_string(_showAfterEventCounted));
  return false;
}

bool RateUsPopupController::isUserSayNo() const {
  // Created as 0 on first read.
  if (!PlayerPrefs::HasKey(USER_SAY_NO_KEY)) PlayerPrefs::SetInt(USER_SAY_NO_KEY, 0);
  return PlayerPrefs::GetInt(USER_SAY_NO_KEY) != 0;
}

bool RateUsPopupController::isAlreadyRated() const { return PlayerPrefs::GetInt(kAlreadyRatedKey, 0) == 1; }

void RateUsPopupController::Log(const std::string& line) const {
  if (_isLog) ::Log::Info("### [RateUsPopup]: " + line);
}

void RateUsPopupController::Send(const std::string& event) const {
  if (FirebaseLogger* logger = FirebaseLogger::instance()) logger->SubmitCustomStats({}, event);
}
