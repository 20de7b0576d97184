#pragma once
// MaxAdsInterstitialAdUnit: an interstitial bound to the ad mediation
// service. The service's hidden callback leads to the queued close.

#include "adnetworks/interstitial_ad_unit.h"
#include "adnetworks/service_subscriptions.h"

namespace AdNetworks {

class MaxAdsInterstitialAdUnit : public InterstitialAdUnit {
 public:
  ~MaxAdsInterstitialAdUnit() override;

  /// Game time of the last show request sent to the service.
  float tstamp = 0;

  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  void Dispose() override;

 protected:
  void _ShowAds() override;
  void _AdsNotShowedHandler() override;
  void Load() override;

 private:
  bool Matches(const std::string& adUnitId) const;
  void OnHidden();

  ServiceSubscriptions subscriptions_;
};

}  // namespace AdNetworks
