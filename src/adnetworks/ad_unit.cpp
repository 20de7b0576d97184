/*
 * Runs one ad unit through its states, from loading to loaded, showing and closed, with a retry
 * after each failure. Status changes go through SetLoadStatus, which counts shows and notifies
 * listeners; the service callbacks at the end feed it and start the next load. Show displays a
 * loaded ad, or, when forced, leaves a coroutine on the owner that repeats the request once the ad
 * is ready. Initialize must attach the owner first, since delays, connection checks and waits go
 * through it. Delayed work holds the unit weakly and does nothing once Dispose has detached it.
 */
#include "adnetworks/ad_unit.h"

#include <utility>

#include "adnetworks/ad_networks_helper.h"
#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_text.h"
#include "adnetworks/loading_screen_popup.h"
#include "adnetworks/max_ads_banner_unit.h"
#include "adnetworks/max_ads_interstitial_ad_unit.h"
#include "adnetworks/max_ads_rewarded_ad_unit.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"

namespace AdNetworks {

// One event shared by all units, built on first call, so subscribing does not depend on the
// initialisation order of globals.
Event<AdUnit::AdUnitType>& AdUnit::OnAdsTypeShowed() {
  static Event<AdUnitType> showed;
  return showed;
}

const char* AdUnit::LoadStatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::loading:
      return "loading";
    case LoadStatus::loaded:
      return "loaded";
    case LoadStatus::showing:
      return "showing";
    case LoadStatus::failed:
      return "failed";
    case LoadStatus::none:
      break;
  }
  return "none";
}

// The debug switch disguises only loaded as loading; the stored status is untouched, so the ad
// reads as loaded again once the switch is off.
AdUnit::LoadStatus AdUnit::loadStatus() const {
  if (_loadStatus == LoadStatus::loaded && isNotReadyDebug) return LoadStatus::loading;
  return _loadStatus;
}

// ---- owner ----

AdNetworksManager* AdUnit::_caller() const { return c ? c->caller.get() : nullptr; }

AdNetworksHelper* AdUnit::helper() const {
  AdNetworksManager* owner = _caller();
  return owner ? &owner->helper() : nullptr;
}

HarborMainThreadDispatcher* AdUnit::mainThreadDispatcher() const {
  AdNetworksManager* owner = _caller();
  return owner ? owner->mainThreadDispatcher() : nullptr;
}

// Without an owner the stored flag is read directly: absent counts as enabled, and any value other
// than 1 as disabled.
bool AdUnit::isAdsEnabled() const {
  AdNetworksManager* owner = _caller();
  return owner ? owner->AdsEnabled() : PlayerPrefs::GetInt("HARBOR_ADS_ENABLED", 1) == 1;
}

bool AdUnit::isOnline() const {
  AdNetworksHelper* h = helper();
  return h && h->isInternetConnectionAvailable();
}

AdUnit* AdUnit::GetDefaultUnitSameType() const {
  AdNetworksManager* owner = _caller();
  if (!owner) return nullptr;
  switch (_unitType) {
    case AdUnitType::banner:
      return owner->GetBanner("");
    case AdUnitType::interstitial:
      return owner->GetInterstitial("");
    case AdUnitType::rewarded_video:
      return owner->GetRewardedVideo("");
    case AdUnitType::none:
      break;
  }
  return nullptr;
}

// Wraps a step for later. The weak pointer keeps a pending timer from prolonging the unit's life,
// and the lock keeps the unit alive while the step runs.
std::function<void()> AdUnit::Guarded(std::function<void(AdUnit&)> step) {
  return [unit = weak_from_this(), step = std::move(step)] {
    std::shared_ptr<AdUnit> alive = unit.lock();
    // A disposed unit has no owner: its retries come due and do nothing.
    if (alive && alive->_caller()) step(*alive);
  };
}

// Without an owner there is no helper, and the step is dropped rather than run at once.
void AdUnit::AfterRealSeconds(float delay, std::function<void(AdUnit&)> step) {
  if (AdNetworksHelper* h = helper()) h->ActionDelayed(Guarded(std::move(step)), delay);
}

void AdUnit::AfterServiceDelay(std::function<void(AdUnit&)> step) {
  if (AdNetworksHelper* h = helper()) h->ActionDelayedMaxDepends(Guarded(std::move(step)));
}

void AdUnit::HidePopup() {
  if (LoadingScreenPopup* popup = LoadingScreenPopup::instance()) popup->Hide();
}

// ---- log and counters ----

void AdUnit::Log(const std::string& message) const {
  if (_isInitialized) {
    AdNetworksManager* owner = _caller();
    if (owner && owner->isLog()) AdNetworksManager::Log(_unitName + " " + _name + ": " + message);
  } else {
    AdNetworksManager::Log("[NOT-INTIED] " + _unitName + " " + _name + ": " + message);
  }
}

// Names "A" and "B" with postfix "show" give "c_A_B_show". Stored totals are found only by this
// key, so changing the format or a unit's names starts them from 0.
std::string AdUnit::GetAdUnitPrefsIdentifier(const std::string& postfix) const {
  return "c_" + _unitName + "_" + _name + "_" + postfix;
}

int32_t AdUnit::counterShowTotal() const { return PlayerPrefs::GetInt(GetAdUnitPrefsIdentifier("show"), 0); }

int32_t AdUnit::counterClickTotal() const {
  return PlayerPrefs::GetInt(GetAdUnitPrefsIdentifier("click"), 0);
}

void AdUnit::SetCounterShowTotal(int32_t value) {
  PlayerPrefs::SetInt(GetAdUnitPrefsIdentifier("show"), value);
  Log("show++  " + std::to_string(counterShow_));
}

void AdUnit::SetCounterClickTotal(int32_t value) {
  PlayerPrefs::SetInt(GetAdUnitPrefsIdentifier("click"), value);
  Log("click++  " + std::to_string(counterClick_));
}

// Keeps two counts: one in memory, one in PlayerPrefs. A third click with 40 stored gives 3 and
// 41. The memory count goes first because the setter logs it.
void AdUnit::CountClick() {
  ++counterClick_;
  SetCounterClickTotal(counterClickTotal() + 1);
}

void AdUnit::SetLoadStatus(LoadStatus status) {
  // A repeated status is neither counted nor announced, so a show counts once per entry into
  // showing.
  if (status == _loadStatus) return;
  if (status == LoadStatus::showing) {
    ++counterShow_;
    SetCounterShowTotal(counterShowTotal() + 1);
    Log("Show++   " + std::to_string(counterShow_));
  }
  // Stored before the event, so a listener that queries the unit sees the new status.
  _loadStatus = status;
  Log(std::string("Status changed: ") + LoadStatusName(status));
  onStatusChanged.Invoke(_loadStatus);
}

void AdUnit::CountersReset(bool isTotal) {
  bool showing = _loadStatus == LoadStatus::showing;
  if (isTotal) {
    SetCounterClickTotal(0);
    SetCounterShowTotal(0);
    // The ad on screen counts.
    if (showing) SetCounterShowTotal(1);
  } else {
    counterShow_ = showing ? 1 : 0;
    counterClick_ = 0;
  }
}

// ---- life cycle ----

void AdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  // The owner is attached before the identifier check, so a unit without an identifier can still
  // reach the default unit in IsLoaded.
  if (!c) c = std::make_shared<CallerContainer>();
  c->caller = caller;
  if (identifier.empty()) {
    Log("No identifier on init. Skipping.");
    return;
  }
  _isInitialized = true;
  _gdprConsent = GDPRConsent;
  Log("AdUnit Initialized");
  Load();
}

void AdUnit::Dispose() {
  // A load in flight or a wait for one is over with the owner: its answer
  // will not reach this unit, and the next owner must be free to load it
  // again and to show it ("loading" or a waiting flag kept here would refuse
  // both for the rest of the run).
  SetLoadStatus(LoadStatus::none);
  isWaitForShowing_ = false;
  c = nullptr;
  Log("Unit Dispose");
}

bool AdUnit::isCanLoad() {
  if (_loadStatus == LoadStatus::loading || (_loadStatus == LoadStatus::loaded && isNotReadyDebug)) {
    Log("Already loading");
    return false;
  }
  if (_loadStatus == LoadStatus::loaded) {
    Log("Already loaded");
    return false;
  }
  // Rewarded videos load even with ads disabled; Show makes the same exception.
  if (!isAdsEnabled() && _unitType != AdUnitType::rewarded_video) {
    Log("Not load! Ads disabled!");
    return false;
  }
  return true;
}

void AdUnit::Load() {
  if (isCanLoad()) SetLoadStatus(LoadStatus::loading);
}

bool AdUnit::IsLoaded() const {
  if (identifier.empty()) {
    AdUnit* fallback = GetDefaultUnitSameType();
    // The default unit must be another one and have an identifier, which limits the recursion
    // below to one step.
    if (!fallback || fallback == this || fallback->identifier.empty()) return false;
    return fallback->IsLoaded();
  }
  return _isInitialized && !isNotReadyDebug && _loadStatus == LoadStatus::loaded;
}

// ---- showing ----

void AdUnit::Show() { Show(false); }

void AdUnit::Show(bool isForced) {
  if (isWaitForShowing_) {
    Log("Show skip, cuz unit already waiting for showing!");
    return;
  }
  Log(std::string("Show ") + LoadStatusName(loadStatus()) + "  " + FloatText(Time::time()));
  if (_unitType != AdUnitType::rewarded_video && !isAdsEnabled()) {
    Log("Ads is disabled!");
    return;
  }
  _isNeedToShow = true;
  // Stamps the request; a forced wait compares this stamp later to tell whether it is still the
  // latest one.
  _timeShowWait = Time::time();
  switch (loadStatus()) {
    case LoadStatus::none:
      Log("Trying to show but not loaded and non loading - Load.");
      Load();
      break;
    case LoadStatus::loaded:
      Log("Status OK - Showing");
      // Set before _ShowAds, so a failure reported from inside that call is not overwritten by
      // showing.
      SetLoadStatus(LoadStatus::showing);
      _ShowAds();
      return;
    case LoadStatus::loading:
    case LoadStatus::showing:
    case LoadStatus::failed:
      break;
  }
  AdNetworksManager* owner = _caller();
  if (isForced && owner && isOnline()) {
    Log("Forced showing!");
    float remembered = _timeShowWait;
    std::function<void()> replay = [unit = weak_from_this(), remembered] {
      std::shared_ptr<AdUnit> alive = unit.lock();
      if (!alive) return;
      float current = alive->_timeShowWait;
      // A request stamped 12.5 is replayed only while the stamp is still 12.5; if a later Show
      // made it 20, the old one is dropped.
      if (remembered != current) {
        ::Log::Info("Not show! : " + FloatText(remembered) + " == " + FloatText(current));
        return;
      }
      ::Log::Info("SHOW  " + FloatText(remembered) + " == " + FloatText(current));
      // Not forced, so a replay that finds the ad unavailable cannot start another wait.
      alive->Show();
    };
    owner->StartCoroutine(WaitInitAndLoad(weak_from_this(), std::move(replay)));
    return;
  }
  // Reached when no ad was ready and the request was unforced, offline or without an owner.
  _AdsNotShowedHandler();
}

Routine AdUnit::WaitInitAndLoad(std::weak_ptr<AdUnit> unit, std::function<void()> action) {
  // Every step re-checks the unit: it may be disposed or freed while we wait.
  auto owned = [&unit]() -> std::shared_ptr<AdUnit> {
    std::shared_ptr<AdUnit> alive = unit.lock();
    return alive && alive->_caller() ? alive : nullptr;
  };
  std::shared_ptr<AdUnit> self = owned();
  if (!self) co_return;
  if (self->identifier.empty()) {
    self->Log("No identifier. Skip.");
    co_return;
  }
  self->Log("Wait initAndLoad");
  self->isWaitForShowing_ = true;
  self.reset();
  // One budget for both loops: 30 s spent waiting for initialisation leaves 60 of the 90 s for
  // loading.
  float timer = 0;
  while (true) {
    std::shared_ptr<AdUnit> current = owned();
    if (!current) co_return;
    if (current->_isInitialized || timer >= kWaitLimit) break;
    // Released before suspending; otherwise the waiting coroutine would keep the unit alive across
    // frames.
    current.reset();
    co_await NextFrame();
    timer += Time::deltaTime();
  }
  while (true) {
    std::shared_ptr<AdUnit> current = owned();
    if (!current) co_return;
    if (current->loadStatus() == LoadStatus::loaded || timer >= kWaitLimit) break;
    current.reset();
    co_await NextFrame();
    timer += Time::deltaTime();
  }
  self = owned();
  if (!self) co_return;
  // Success is the unit being ready, not the timer landing on the limit: a
  // wait that ends exactly at 90 s without a load has failed.
  bool ready = self->_isInitialized && self->loadStatus() == LoadStatus::loaded;
  if (ready || timer < kWaitLimit) {
    self->Log("Wait OK!");
    if (!self->_isNeedToShow) {
      self->Log("Show dismissed!");
    } else if (self->isWaitForShowing_) {
      self->Log("SHOWING after waiting");
      // Cleared before the action, because Show refuses while the flag is set.
      self->isWaitForShowing_ = false;
      action();
    } else {
      self->Log("Cancelled by NoWaiting!");
    }
  } else {
    self->Log("Wait FAIL (" + FloatText(timer) + ")");
  }
  // Covers dismissed and failed waits too; a flag left set would block later Show calls.
  self->isWaitForShowing_ = false;
}

// ---- service callbacks ----

void AdUnit::OnLoaded() {
  Log(std::string("Loaded ") + LoadStatusName(loadStatus()));
  SetLoadStatus(LoadStatus::loaded);
}

void AdUnit::OnLoadingFailed() {
  Log(std::string("Load failed ") + LoadStatusName(loadStatus()));
  // Must precede the retry: isCanLoad refuses a unit still marked loading.
  SetLoadStatus(LoadStatus::failed);
  AdNetworksHelper* h = helper();
  if (h && h->isInternetConnectionAvailable()) {
    Log("Retry after 5s...");
    AfterRealSeconds(5, [](AdUnit& unit) { unit.Load(); });
  } else {
    Log("NO INTERNET - waiting");
    if (h) h->WaitInternetConnection(Guarded([](AdUnit& unit) { unit.Load(); }));
  }
}

void AdUnit::OnShowFailed() {
  Log("Show Failed - Retry after 5s...");
  SetLoadStatus(LoadStatus::failed);
  // Retries without checking the connection; if that load fails offline, OnLoadingFailed takes
  // over and waits for the network.
  AfterRealSeconds(5, [](AdUnit& unit) { unit.Load(); });
  if (_unitType != AdUnitType::banner) {
    ::Log::Info("####### HIDE ON FAILED");
    HidePopup();
  }
}

void AdUnit::_OnClosed() {
  Log(std::string("Closed ") + LoadStatusName(loadStatus()));
  // Leaves showing before listeners run and before the reload. If a listener already started a
  // load, the final Load is refused as a duplicate.
  SetLoadStatus(LoadStatus::none);
  OnClosed.Invoke();
  if (_unitType != AdUnitType::banner) HidePopup();
  Load();
}

void AdUnit::_OnAdsShowTrigger() {
  OnShowed.Invoke();
  OnAdsTypeShowed().Invoke(_unitType);
}

}  // namespace AdNetworks
