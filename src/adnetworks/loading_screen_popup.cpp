/*
 * Covers the game with an ad-break panel, runs an optional countdown, then waits a limited time
 * for an ad unit to be loaded and calls the requester's show or fail callback. Show stores the
 * unit and its callbacks and starts the Showing routine, which polls the unit frame by frame. The
 * timer, the running flag and the callbacks are shared members, so a later Show or a hide can
 * redirect or end a routine already under way. The unit is held weakly and may vanish during the
 * wait. Create builds the whole object in code from the settings record.
 */
#include "adnetworks/loading_screen_popup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "adnetworks/ad_networks_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_rect.h"

using AdNetworks::AdNetworksHelper;
using AdNetworks::AdUnit;

// ---- timings ----

float LoadingScreenPopup::AdsLoadingScreenRemoteTiming::timing() const {
  // The local value stands unless the timing is remote and has a key: its own key first, then the
  // default one. With both empty there is nothing to look up.
  if (!_isRemote) return _timing;
  const std::string& key = _keyRemote.empty() ? RemoteKeyDefault : _keyRemote;
  if (key.empty()) return _timing;
  return AdNetworksHelper::GetRemote<float>(key, _timing);
}

// For example, 2.5 gives 2 and 3.5 gives 4.
int LoadingScreenPopup::AdsLoadingScreenTimings::startingCount() const {
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(_startingCount.timing()));
}

LoadingScreenPopup::AdsLoadingScreenTimings LoadingScreenPopup::AdsLoadingScreenTimings::From(
    const AdNetworks::AdsBreakTimingsSettings& settings) {
  AdsLoadingScreenTimings timings;
  timings._timeToShow = {
      {}, settings.timeToShow.timing, settings.timeToShow.isRemote, settings.timeToShow.keyRemote};
  timings._startingCount = {
      {}, settings.startingCount.timing, settings.startingCount.isRemote, settings.startingCount.keyRemote};
  return timings;
}

float LoadingScreenPopup::timeAdsBreakCounting() const {
  return isSetLegacy ? _timeAdsBreakCounting : timings().timeToShow();
}

// Showing adds one more to this, so 3 legacy ticks give 4 here and a countdown that begins at 5.
int LoadingScreenPopup::_startingCount() const {
  return isSetLegacy ? _adsBreakCountingTicks + 1 : timings().startingCount();
}

// Copies configuration and panel references only. The state of a running show stays behind: the
// status subscription captures the original's `this`, so its token must not end up in two popups.
LoadingScreenPopup::LoadingScreenPopup(const LoadingScreenPopup& other)
    : Behaviour<LoadingScreenPopup>(other),
      _timings(other._timings),
      isSetLegacy(other.isSetLegacy),
      _timeAdsBreakCounting(other._timeAdsBreakCounting),
      _adsBreakCountingTicks(other._adsBreakCountingTicks),
      _panel(other._panel),
      _textCountdown(other._textCountdown),
      _counterPanel(other._counterPanel) {}

// ---- registration ----

LoadingScreenPopup* LoadingScreenPopup::instance() {
  if (LoadingScreenPopup* registered = _instance.get()) return registered;
  LoadingScreenPopup* found = FindObjectOfType<LoadingScreenPopup>();
  if (found) _instance = found;
  return found;
}

void LoadingScreenPopup::Awake() {
  // A second popup stays unregistered and is not carried across scene loads.
  if (_instance) return;
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void LoadingScreenPopup::OnDestroy() {
  // The subscription holds a raw `this`, and the unit can outlive the popup.
  Unsubscribe();
  if (_instance.get() == this) _instance = nullptr;
}

// ---- panel ----

bool LoadingScreenPopup::State() const { return _panel && _panel->activeSelf(); }

void LoadingScreenPopup::SetState(bool visible) {
  if (!_panel) return;
  _panel->SetActive(visible);
  if (visible) timeEnabled = Time::realtimeSinceStartup();
}

float LoadingScreenPopup::TimeSinceShowed() const { return Time::realtimeSinceStartup() - timeEnabled; }

std::string LoadingScreenPopup::countdownText() const {
  return _textCountdown ? _textCountdown->text : std::string();
}

// ---- showing ----

void LoadingScreenPopup::Show(AdUnit* unit, Action onShow, Action onFail) {
  // Another unit's request still waiting here is replaced: it is told that
  // nothing was shown (a rewarded requester hears "not rewarded") instead of
  // never hearing anything.
  Action replaced;
  if (_isShowing && _onFail) {
    std::shared_ptr<AdUnit> waiting = _adUnit.lock();
    if (waiting && waiting.get() != unit) replaced = std::move(_onFail);
  }
  // Must come before _adUnit changes, because it finds the old subscription through that pointer.
  Unsubscribe();
  _adUnit = unit ? unit->weak_from_this() : std::weak_ptr<AdUnit>();
  if (unit) statusToken_ = unit->onStatusChanged.Add([this](AdUnit::LoadStatus s) { OnAdStatus(s); });
  _actionOnShow = std::move(onShow);
  _onFail = std::move(onFail);
  // The running routine is kept and reads the new unit and callbacks from the members. Resetting
  // the timer restarts the phase it is in. The replaced callback runs last, when the new request
  // is fully stored, since it may call back into this popup.
  if (_isShowing) {
    timer_ = 0;
    if (replaced) replaced();
    return;
  }
  // A routine left over from a show that was hidden must not run on with this one.
  StopCoroutine(showing_);
  // Without an ad break, 0.001 s normally passes within one frame and no number is written.
  showing_ = _isAdsBreak ? StartCoroutine(Showing(timeAdsBreakCounting(), true))
                         : StartCoroutine(Showing(0.001f, false));
}

Routine LoadingScreenPopup::Showing(float preShowingTime, bool isAdsBreak) {
  SetState(true);
  _isShowing = true;
  co_await NextFrame();

  timer_ = 0;
  while (_isShowing && timer_ < preShowingTime) {
    if (isAdsBreak) {
      float from = static_cast<float>(_startingCount() + 1);
      // Falls linearly from `from` to 0. With 3 legacy ticks and 2.5 s, `from` is 5: the first
      // frame shows 5, 0.25 s gives 4.5 and shows 4, 1 s shows 3, and 2.25 s shows 0.
      float count = from + (0 - from) * (timer_ / preShowingTime);
      if (_textCountdown) _textCountdown->text = std::to_string(static_cast<int>(std::floor(count)));
    }
    co_await NextFrame();
    // Unscaled time keeps the countdown moving when game time is slowed or stopped.
    timer_ += Time::unscaledDeltaTime();
  }

  timer_ = 0;
  while (_isShowing && timer_ < _timeToShow) {
    std::shared_ptr<AdUnit> unit = _adUnit.lock();
    if (unit && unit->loadStatus() == AdUnit::LoadStatus::loaded) {
      Log::Info("###Spinner: Show Action!");
      // Called through a copy, because the callback may hide the popup, which empties the member
      // while it would still be executing.
      Action show = _actionOnShow;
      if (show) show();
      break;
    }
    // A strong reference kept across the await would keep a discarded unit alive.
    unit.reset();
    co_await NextFrame();
    timer_ += Time::unscaledDeltaTime();
  }

  // A successful show leaves the loop with the timer below the limit. If the popup was hidden
  // meanwhile, _onFail is already empty and nobody is called.
  if (timer_ >= _timeToShow) {
    Log::Info("###Spinner: FAIL Action!");
    Action fail = _onFail;
    if (fail) fail();
  }
}

void LoadingScreenPopup::Update() {
  // Limits how long the panel stays up, in real time since it was switched on: a 2.5 s countdown
  // gives 4.2 s, a 6 s one gives 6.2 s.
  if (State() && TimeSinceShowed() > std::max(4.0f, timeAdsBreakCounting()) + 0.2f) _Hide();
}

void LoadingScreenPopup::Hide() {
  if (_isShowing) _Hide();
}

// Drops both callbacks without calling them. Clearing _isShowing ends the routine's loops at their
// next check; the routine does not clear that flag itself.
void LoadingScreenPopup::_Hide() {
  Log::Info("##### HIDE");
  Unsubscribe();
  _adUnit.reset();
  _actionOnShow = nullptr;
  _onFail = nullptr;
  _isShowing = false;
  timer_ = 5;
  SetState(false);
}

void LoadingScreenPopup::Unsubscribe() {
  // Token 0 means not subscribed, so repeated calls do nothing. If the unit is gone, its event
  // went with it and only the token is cleared.
  if (std::shared_ptr<AdUnit> unit = _adUnit.lock(); unit && statusToken_)
    unit->onStatusChanged.Remove(statusToken_);
  statusToken_ = 0;
}

void LoadingScreenPopup::OnAdStatus(AdUnit::LoadStatus) {}

// ---- building ----

LoadingScreenPopup* LoadingScreenPopup::Create(const AdNetworks::AdsBreakPopupSettings& settings,
                                               const UiTheme& theme, Vector2 referenceResolution) {
  GameObject* root = GameObject::Create("LoadingScreenPopup");
  Canvas* canvas = root->AddComponent<Canvas>();
  // Above the game's own windows; the ad itself is drawn above this.
  canvas->sortingOrder = 110;
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = referenceResolution;
  scaler->matchWidthOrHeight = 0.5f;

  UiBuilder ui(theme);
  GameObject* window = ui.Window(root->transform(), "Panel", {380, 260});
  // The window's parent is what gets switched on and off, taking the window and its labels with
  // it.
  GameObject* panel = window->transform()->parent()->gameObject();
  // The game holds its play while the ad break covers it.
  panel->AddComponent<ScreenCover>();
  ui.Label(window->transform(), "Caption", UiRect::At({0.5f, 1}, {0, -60}, {340, 60}), "Ad break", 36,
           theme.text);
  Text* countdown = ui.Label(window->transform(), "Countdown", UiRect::At({0.5f, 0.5f}, {0, -30}, {340, 120}),
                             "", 84, theme.gold);

  // Sits on the root, not on the panel, so switching the panel off leaves the popup itself active.
  LoadingScreenPopup* popup = root->AddComponent<LoadingScreenPopup>();
  popup->isSetLegacy = settings.isSetLegacy;
  popup->_timeAdsBreakCounting = settings.timeAdsBreakCounting;
  popup->_adsBreakCountingTicks = settings.adsBreakCountingTicks;
  popup->_timings = AdsLoadingScreenTimings::From(settings.timings);
  popup->_panel = panel;
  popup->_counterPanel = window;
  popup->_textCountdown = countdown;
  panel->SetActive(false);
  return popup;
}
