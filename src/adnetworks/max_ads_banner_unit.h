#pragma once
// MaxAdsBannerUnit: a banner bound to the ad mediation service. It keeps at
// most one banner view per identifier: created on the first load, destroyed
// and created again on every load after a failure, destroyed on disposal.

#include "adnetworks/banner_ad_unit.h"
#include "adnetworks/service_subscriptions.h"
#include "platform/services/ad_mediation_service.h"

namespace AdNetworks {

class MaxAdsBannerUnit : public BannerAdUnit {
 public:
  ~MaxAdsBannerUnit() override;

  /// The service position of an edge: top or bottom centre.
  static AdMediationService::BannerPosition ConvertPosition(Position pos);
  AdMediationService::BannerPosition position() const { return ConvertPosition(adPosition); }
  bool isInitialized = false;
  bool isBannerCreated() const { return _isBannerCreated; }

  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  void Dispose() override;
  void Hide() override;

 protected:
  void _ShowAds() override;
  void _AdsNotShowedHandler() override;
  void Load() override;

 private:
  void DestroyBanner();
  void CreateBanner();
  bool Matches(const std::string& adUnitId) const;

  bool _isBannerCreated = false;
  ServiceSubscriptions subscriptions_;
};

}  // namespace AdNetworks
