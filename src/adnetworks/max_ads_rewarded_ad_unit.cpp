/*
 * Ties a rewarded video unit to the mediation service's events. Initialize subscribes the
 * listeners, and each one except the reward listener runs its step only when the reported id
 * matches this unit. A request goes through the base class to _ShowAds, after which the outcome
 * arrives as events: display clears the reward flag, a grant sets it, and hiding the video hands
 * it to the requester. A failed display ends the request through the error callback or with a
 * false result. A unit without an identifier takes no events and forwards its requests.
 */
#include "adnetworks/max_ads_rewarded_ad_unit.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_text.h"
#include "adnetworks/placements.h"

namespace AdNetworks {

MaxAdsRewardedAdUnit::~MaxAdsRewardedAdUnit() { subscriptions_.Clear(); }

bool MaxAdsRewardedAdUnit::Matches(const std::string& adUnitId) const {
  // This is a substring test, so identifier "abc" also accepts a reported "x-abc". An empty
  // identifier would match every id; Initialize therefore returns before subscribing when it is
  // empty.
  return adUnitId.find(identifier) != std::string::npos;
}

void MaxAdsRewardedAdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  _unitName = "rewarded";
  _unitType = AdUnitType::rewarded_video;
  // The base is initialized before the identifier check, so a unit without an identifier is still
  // set up and can pass requests on.
  RewardedAdUnit::Initialize(GDPRConsent, caller);
  if (identifier.empty()) {
    Log("No identifier - skip");
    return;
  }
  AdMediationService* service = AdMediationService::Find();
  if (!service) return;
  std::weak_ptr<AdUnit> weak = weak_from_this();
  // Wraps a step into a listener that filters by id and passes on the event's remaining arguments.
  // The weak pointer keeps a subscription from prolonging the unit's life, and locking it keeps
  // the unit alive while the step runs. The unit must be owned by a shared_ptr, else the weak
  // pointer is empty and every event is ignored.
  auto on = [weak](auto step) {
    return [weak, step](const std::string& adUnitId, auto&&... rest) {
      auto unit = std::static_pointer_cast<MaxAdsRewardedAdUnit>(weak.lock());
      if (unit && unit->Matches(adUnitId)) step(*unit, rest...);
    };
  };
  subscriptions_.Add(*service, service->rewardedLoaded, on([](MaxAdsRewardedAdUnit& u) {
    u.Log("OnRewardedAdLoadedEvent");
    u.OnLoaded();
  }));
  subscriptions_.Add(*service, service->rewardedLoadFailed, on([](MaxAdsRewardedAdUnit& u, int) {
    u.Log("OnRewardedAdLoadFailedEvent");
    u.OnLoadingFailed();
  }));
  subscriptions_.Add(*service, service->rewardedDisplayed,
                     on([](MaxAdsRewardedAdUnit& u) { u.OnDisplayed(); }));
  subscriptions_.Add(*service, service->rewardedFailedToDisplay,
                     on([](MaxAdsRewardedAdUnit& u, int code) { u.OnFailedToDisplay(code); }));
  subscriptions_.Add(*service, service->rewardedHidden, on([](MaxAdsRewardedAdUnit& u) { u.OnHidden(); }));
  subscriptions_.Add(*service, service->rewardedClicked, on([](MaxAdsRewardedAdUnit& u) { u.CountClick(); }));
  // Every reward is logged, also another unit's, with whether it is ours.
  subscriptions_.Add(*service, service->rewardReceived,
                     [weak](const std::string& adUnitId, const AdMediationService::Reward&) {
                       if (auto unit = std::static_pointer_cast<MaxAdsRewardedAdUnit>(weak.lock()))
                         unit->OnRewardReceived(adUnitId);
                     });
}

void MaxAdsRewardedAdUnit::Load() {
  if (!isCanLoad()) return;
  if (AdMediationService* service = AdMediationService::Find()) service->LoadRewardedAd(identifier);
  RewardedAdUnit::Load();
  // The service is looked up again when the delay is over instead of capturing the pointer found
  // above, since it may be gone by then.
  AfterServiceDelay([](AdUnit& unit) {
    if (AdMediationService* service = AdMediationService::Find()) service->LoadRewardedAd(unit.identifier);
  });
}

void MaxAdsRewardedAdUnit::Show(RewardCallback onRewardVideoWatched, bool isForced) {
  if (identifier.empty()) {
    Log("(default_identifier) intervals is OK - show default ads");
    // The cast gives null when the default unit is of another class, and the test against this
    // keeps a default unit from calling itself without end.
    auto* fallback = dynamic_cast<MaxAdsRewardedAdUnit*>(GetDefaultUnitSameType());
    // A default unit without an identifier of its own cannot show either.
    if (fallback && fallback != this && !fallback->identifier.empty())
      fallback->Show(std::move(onRewardVideoWatched), isForced);
    return;
  }
  RewardedAdUnit::Show(std::move(onRewardVideoWatched), isForced);
}

void MaxAdsRewardedAdUnit::_ShowAds() {
  _OnAdsShowTrigger();
  if (AdNetworksManager* owner = _caller()) owner->TriggerPauseForAds();
  std::string placement = Placements::Get();
  Log("Show with placements: " + placement);
  if (AdMediationService* service = AdMediationService::Find())
    service->ShowRewardedAd(identifier, placement);
}

void MaxAdsRewardedAdUnit::_AdsNotShowedHandler() {
  Log("Not showed! OnReward(false)");
  // InvokeAndClear reports whatever the flag holds, so it has to be cleared first.
  _isRewarded = false;
  InvokeAndClear();
}

void MaxAdsRewardedAdUnit::OnDisplayed() {
  Log("OnRewardedAdDisplayedEvent");
  // Raised before the total is stored, because SetCounterRewardTotal logs this counter.
  ++counterReward_;
  SetCounterRewardTotal(counterRewardTotal() + 1);
  _isRewarded = false;
}

void MaxAdsRewardedAdUnit::OnRewardReceived(const std::string& adUnitId) {
  bool ours = Matches(adUnitId);
  Log("Rewarded " + adUnitId + "  " + identifier + " " + BoolText(ours));
  // The flag is only ever raised here; a reward for another unit must not take back one already
  // granted to this unit.
  if (ours) _isRewarded = true;
}

void MaxAdsRewardedAdUnit::OnFailedToDisplay(int code) {
  Log("OnRewardedAdFailedToDisplayEvent code: " + std::to_string(code));
  OnShowFailed();
  // One of two endings: _OnError drops the requester unheard, while the other branch tells it
  // false.
  if (IsHasOnErrorCallback()) {
    Log("ErrorCallback - EXIST.");
    _OnError();
  } else {
    Log("NO ErrorCallback - Invoke&Clear");
    _isRewarded = false;
    InvokeAndClear();
  }
}

void MaxAdsRewardedAdUnit::OnHidden() {
  Log("OnRewardedAdHiddenEvent");
  // Reads the flag as it stands now, so the grant has to arrive before the hide: display, reward,
  // hide gives true, while display, hide gives false.
  InvokeAndClear();
  // The result is out; the close must not hand a second result to a request
  // made from the requester's callback, which would hear false at once and
  // then watch its video for nothing.
  AdUnitDelayed::_OnClosed();
}

void MaxAdsRewardedAdUnit::Dispose() {
  RewardedAdUnit::Dispose();
  subscriptions_.Clear();
}

}  // namespace AdNetworks
