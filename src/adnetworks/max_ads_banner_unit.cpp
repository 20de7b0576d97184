/*
 * Ties a banner's load, show, hide and disposal to calls on the mediation service, and turns the
 * service's events back into unit status. Initialize subscribes, Load replaces the view, and
 * Dispose unsubscribes before destroying it. _isBannerCreated and the load status together stop a
 * second view from being requested.
 */
#include "adnetworks/max_ads_banner_unit.h"

#include "adnetworks/placements.h"

namespace AdNetworks {

MaxAdsBannerUnit::~MaxAdsBannerUnit() { subscriptions_.Clear(); }

AdMediationService::BannerPosition MaxAdsBannerUnit::ConvertPosition(Position pos) {
  return pos == Position::Top ? AdMediationService::BannerPosition::TopCenter
                              : AdMediationService::BannerPosition::BottomCenter;
}

bool MaxAdsBannerUnit::Matches(const std::string& adUnitId) const {
  // Substring test: the id "abc-12" matches identifier "12". An empty identifier would match every
  // id, so Initialize returns before subscribing in that case.
  return adUnitId.find(identifier) != std::string::npos;
}

void MaxAdsBannerUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  _unitName = "banner";
  if (identifier.empty()) return;
  BannerAdUnit::Initialize(GDPRConsent, caller);
  if (AdMediationService* service = AdMediationService::Find()) {
    std::weak_ptr<AdUnit> weak = weak_from_this();
    // Wraps a step so that it runs only while the unit is alive and the event's id matches; the
    // remaining event arguments are ignored.
    auto on = [weak](auto step) {
      return [weak, step](const std::string& adUnitId, auto&&...) {
        auto unit = std::static_pointer_cast<MaxAdsBannerUnit>(weak.lock());
        if (unit && unit->Matches(adUnitId)) step(*unit);
      };
    };
    subscriptions_.Add(*service, service->bannerLoaded, on([](MaxAdsBannerUnit& u) { u.OnLoaded(); }));
    subscriptions_.Add(*service, service->bannerLoadFailed,
                       on([](MaxAdsBannerUnit& u) { u.OnLoadingFailed(); }));
    subscriptions_.Add(*service, service->bannerClicked, on([](MaxAdsBannerUnit& u) { u.CountClick(); }));
    subscriptions_.Add(*service, service->bannerExpanded, on([](MaxAdsBannerUnit&) {}));
    subscriptions_.Add(*service, service->bannerCollapsed, on([](MaxAdsBannerUnit&) {}));
  }
  isInitialized = true;
}

void MaxAdsBannerUnit::Load() {
  LoadStatus status = loadStatus();
  // A banner that is loading or loaded is kept. After a failure the old view is destroyed first,
  // as CreateBanner refuses while one is marked as created.
  if (status != LoadStatus::none && status != LoadStatus::failed) return;
  DestroyBanner();
  CreateBanner();
}

void MaxAdsBannerUnit::DestroyBanner() {
  if (_isBannerCreated) {
    if (AdMediationService* service = AdMediationService::Find()) service->DestroyBanner(identifier);
    _isBannerCreated = false;
  }
  // Reset even when no view existed, so a failed status does not outlive the call.
  SetLoadStatus(LoadStatus::none);
}

void MaxAdsBannerUnit::CreateBanner() {
  if (_isBannerCreated || !isCanLoad()) return;
  AfterServiceDelay([](AdUnit& unit) {
    auto& banner = static_cast<MaxAdsBannerUnit&>(unit);
    if (AdMediationService* service = AdMediationService::Find())
      service->CreateBanner(banner.identifier, banner.position());
  });
  // Set here rather than in the callback above, so another Load returns early even if the service
  // call is still pending.
  SetLoadStatus(LoadStatus::loading);
  _isBannerCreated = true;
}

void MaxAdsBannerUnit::_ShowAds() {
  BannerAdUnit::_ShowAds();
  std::string placement = Placements::Get();
  Log("Show with placements: " + placement);
  AdMediationService* service = AdMediationService::Find();
  // The placement is set before the banner is shown, so that this showing carries it.
  if (service) service->SetBannerPlacement(identifier, placement);
  Log("Show banner");
  if (service) service->ShowBanner(identifier);
}

void MaxAdsBannerUnit::Hide() {
  BannerAdUnit::Hide();
  if (identifier.empty()) return;
  if (AdMediationService* service = AdMediationService::Find()) service->HideBanner(identifier);
}

void MaxAdsBannerUnit::_AdsNotShowedHandler() { Log("not showed!"); }

void MaxAdsBannerUnit::Dispose() {
  BannerAdUnit::Dispose();
  if (identifier.empty()) return;
  // Cleared first, so events raised while the view is destroyed no longer reach this unit.
  subscriptions_.Clear();
  // The view is gone: a later start creates a new one instead of showing
  // the destroyed one.
  DestroyBanner();
}

}  // namespace AdNetworks
