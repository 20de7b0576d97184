#pragma once
// AdsSettings: the three unit collections the advertising manager uses,
// built from the settings record. Banners, interstitials and rewarded units
// are initialised and disposed in that order.

#include "adnetworks/ad_units.h"
#include "adnetworks/advertising_settings.h"
#include "adnetworks/max_ads_banner_unit.h"
#include "adnetworks/max_ads_interstitial_ad_unit.h"
#include "adnetworks/max_ads_rewarded_ad_unit.h"

namespace AdNetworks {

using AdUnitsBanners = AdUnits<MaxAdsBannerUnit>;
using AdUnitsInterstitials = AdUnits<MaxAdsInterstitialAdUnit>;
using AdUnitsRewardeds = AdUnits<MaxAdsRewardedAdUnit>;

class AdsSettings {
 public:
  AdsSettings() = default;
  /// Units as the record configures them.
  explicit AdsSettings(const AdvertisingSettings& settings);
  AdsSettings(const AdsSettings&) = delete;
  AdsSettings& operator=(const AdsSettings&) = delete;

  AdUnitsBanners& bannerUnits() { return _bannerUnits; }
  AdUnitsInterstitials& interstitialUnits() { return _interstitialUnits; }
  AdUnitsRewardeds& rewardedVideoUnits() { return _rewardedVideoUnits; }
  const AdUnitsBanners& bannerUnits() const { return _bannerUnits; }
  const AdUnitsInterstitials& interstitialUnits() const { return _interstitialUnits; }
  const AdUnitsRewardeds& rewardedVideoUnits() const { return _rewardedVideoUnits; }

  void Initialize(bool GDPRConcent, AdNetworksManager* caller);
  void Dispose();
  /// Initialize has run (and Dispose has not since).
  bool isInitialized() const { return isInitialized_; }

  bool isNotReadyDebug() const { return _isDebug; }
  void SetNotReadyDebug(bool isDebug);

 private:
  AdUnitsBanners _bannerUnits;
  AdUnitsInterstitials _interstitialUnits;
  AdUnitsRewardeds _rewardedVideoUnits;
  bool _isDebug = false;
  bool isInitialized_ = false;
};

}  // namespace AdNetworks
