/*
 * Adds show-on-load, hiding and the overlay switch to the base unit.
 */
#include "adnetworks/banner_ad_unit.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_text.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace AdNetworks {

void BannerAdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  // Set before the base set-up, which therefore runs with the type in place.
  _unitType = AdUnitType::banner;
  AdUnit::Initialize(GDPRConsent, caller);
  if (isShowOnLoad) {
    Log("Show banner on load");
    // Forced, because the ad may still be loading; the request then waits until Hide clears
    // _isNeedToShow.
    Show(true);
  }
}

void BannerAdUnit::Hide() {
  Log("Hide    " + FloatText(Time::time()));
  _timeShowWait = Time::time();
  SetLoadStatus(LoadStatus::loaded);
  _isNeedToShow = false;
}

void BannerAdUnit::_ShowAds() {
  ::Log::Info("### _caller.SetBannerOverlay(true);");
  AdNetworksManager* owner = _caller();
  if (owner && owner->isShowBannerOverlay) owner->SetShowBannerOverlayNow(true);
  _OnAdsShowTrigger();
}

}  // namespace AdNetworks
