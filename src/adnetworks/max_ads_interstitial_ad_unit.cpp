/*
 * Connects the interstitial flow to the mediation service. Initialize subscribes to its events,
 * and the SDK's ready event starts the first load from here. _ShowAds marks and pauses before
 * asking the service to show; the hidden event then enters the queued close, which reloads for the
 * next request.
 */
#include "adnetworks/max_ads_interstitial_ad_unit.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_text.h"
#include "adnetworks/placements.h"
#include "platform/engine/time.h"

namespace AdNetworks {

MaxAdsInterstitialAdUnit::~MaxAdsInterstitialAdUnit() { subscriptions_.Clear(); }

bool MaxAdsInterstitialAdUnit::Matches(const std::string& adUnitId) const {
  return adUnitId.find(identifier) != std::string::npos;
}

void MaxAdsInterstitialAdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  _unitName = "interstitial";
  _unitType = AdUnitType::interstitial;
  InterstitialAdUnit::Initialize(GDPRConsent, caller);
  // The base setup above still runs without an identifier, because Show can pass such a unit's
  // requests to the default unit. Subscribing is skipped, as Matches would accept every id.
  if (identifier.empty()) return;
  AdMediationService* service = AdMediationService::Find();
  if (!service) return;
  std::weak_ptr<AdUnit> weak = weak_from_this();
  auto on = [weak](auto step) {
    return [weak, step](const std::string& adUnitId, auto&&...) {
      auto unit = std::static_pointer_cast<MaxAdsInterstitialAdUnit>(weak.lock());
      if (unit && unit->Matches(adUnitId)) step(*unit);
    };
  };
  // This event carries no ad unit id, so it skips the `on` filter and checks only that the unit is
  // alive.
  subscriptions_.Add(*service, service->sdkInitialized, [weak](const AdMediationService::SdkConfiguration&) {
    if (auto unit = std::static_pointer_cast<MaxAdsInterstitialAdUnit>(weak.lock())) unit->Load();
  });
  subscriptions_.Add(*service, service->interstitialLoaded,
                     on([](MaxAdsInterstitialAdUnit& u) { u.OnLoaded(); }));
  subscriptions_.Add(*service, service->interstitialLoadFailed,
                     on([](MaxAdsInterstitialAdUnit& u) { u.OnLoadingFailed(); }));
  subscriptions_.Add(*service, service->interstitialFailedToDisplay,
                     on([](MaxAdsInterstitialAdUnit& u) { u.OnShowFailed(); }));
  subscriptions_.Add(*service, service->interstitialDisplayed, on([](MaxAdsInterstitialAdUnit&) {}));
  subscriptions_.Add(*service, service->interstitialClicked,
                     on([](MaxAdsInterstitialAdUnit& u) { u.CountClick(); }));
  subscriptions_.Add(*service, service->interstitialHidden,
                     on([](MaxAdsInterstitialAdUnit& u) { u.OnHidden(); }));
}

void MaxAdsInterstitialAdUnit::Load() {
  if (!isCanLoad()) return;
  InterstitialAdUnit::Load();
  Log("LOAD Inter max");
  // The service is looked up again when the callback runs, and the request is dropped if there is
  // none by then.
  AfterServiceDelay([](AdUnit& unit) {
    if (AdMediationService* service = AdMediationService::Find()) service->LoadInterstitial(unit.identifier);
  });
}

void MaxAdsInterstitialAdUnit::_ShowAds() {
  // The show events, the interval mark and the pause come before the service call, so they happen
  // even if the ad then fails to display.
  _OnAdsShowTrigger();
  if (AdNetworksManager* owner = _caller()) owner->TriggerPauseForAds();
  tstamp = Time::time();
  std::string placement = Placements::Get();
  Log("Show with placements: " + placement);
  if (AdMediationService* service = AdMediationService::Find())
    service->ShowInterstitial(identifier, placement);
}

void MaxAdsInterstitialAdUnit::_AdsNotShowedHandler() { Log("not showed!"); }

void MaxAdsInterstitialAdUnit::OnHidden() {
  float t = Time::time();
  // With tstamp 12 and t 42 the logged delay is 30. tstamp then becomes 42, so between shows it
  // holds the time of the last hide, not of the request.
  Log("@@@ HIDDEN ADS AT " + FloatText(t) + " DELAY " + FloatText(t - tstamp));
  tstamp = t;
  _OnClosed();
}

void MaxAdsInterstitialAdUnit::Dispose() {
  // Unsubscribes before the base disposal, so no service event can reach a partly disposed unit.
  subscriptions_.Clear();
  InterstitialAdUnit::Dispose();
}

}  // namespace AdNetworks
