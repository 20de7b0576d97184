/*
 * Turns plain settings records into unit objects and passes start, stop and debug calls on to the
 * three collections. The constructor builds the default unit of each kind, then its custom units
 * in configured order, and applies the debug switch last. Interstitial and rewarded units share
 * one configuring step, and interstitials then get their interval rules as well.
 */
#include "adnetworks/ads_settings.h"

namespace AdNetworks {
namespace {

std::shared_ptr<MaxAdsBannerUnit> MakeBanner(const BannerUnitSettings& settings) {
  auto unit = std::make_shared<MaxAdsBannerUnit>();
  unit->_name = settings.name;
  unit->identifier = settings.identifier;
  unit->adPosition = settings.adPosition;
  unit->isShowOnLoad = settings.isShowOnLoad;
  return unit;
}

void Configure(AdUnitDelayed& unit, const DelayedUnitSettings& settings) {
  unit._name = settings.name;
  unit.identifier = settings.identifier;
  unit._isShowAdsBreakPopup = settings.isShowAdsBreakPopup;
  unit._isAdsBreakCustomTimings = settings.isAdsBreakCustomTimings;
  // Copied even when custom timings are off; adsBreakingTimingsCurrent then returns none and these
  // values go unused.
  unit._adsBreakTimings = LoadingScreenPopup::AdsLoadingScreenTimings::From(settings.adsBreakTimings);
}

std::shared_ptr<MaxAdsInterstitialAdUnit> MakeInterstitial(const InterstitialUnitSettings& settings) {
  auto unit = std::make_shared<MaxAdsInterstitialAdUnit>();
  Configure(*unit, settings);
  // A reference, so the values below land in the unit itself. A negative delayFirst is passed on
  // unchanged.
  IntervalsSetting& rule = unit->intervals.intervals;
  rule.delayBetweenAds = settings.intervals.delayBetweenAds;
  rule.isRemote = settings.intervals.isRemote;
  rule.remoteKeyCustom = settings.intervals.remoteKeyCustom;
  rule.delayFirst = settings.intervals.delayFirst;
  rule.isRemoteFirst = settings.intervals.isRemoteFirst;
  rule.remoteKeyFirstCustom = settings.intervals.remoteKeyFirstCustom;
  return unit;
}

std::shared_ptr<MaxAdsRewardedAdUnit> MakeRewarded(const RewardedUnitSettings& settings) {
  auto unit = std::make_shared<MaxAdsRewardedAdUnit>();
  Configure(*unit, settings);
  return unit;
}

}  // namespace

AdsSettings::AdsSettings(const AdvertisingSettings& settings) {
  // SetDefault replaces the unit that the collection made for itself, so a pointer taken from
  // adUnit() earlier would not refer to this one.
  _bannerUnits.SetDefault(MakeBanner(settings.banners.defaultUnit));
  for (const auto& unit : settings.banners.customUnits) _bannerUnits.AddCustom(MakeBanner(unit));
  _interstitialUnits.SetDefault(MakeInterstitial(settings.interstitials.defaultUnit));
  for (const auto& unit : settings.interstitials.customUnits)
    _interstitialUnits.AddCustom(MakeInterstitial(unit));
  _rewardedVideoUnits.SetDefault(MakeRewarded(settings.rewardedVideos.defaultUnit));
  for (const auto& unit : settings.rewardedVideos.customUnits)
    _rewardedVideoUnits.AddCustom(MakeRewarded(unit));
  // Has to follow the building above: the switch is written into the units present at the time of
  // the call, and one added later would not receive it.
  SetNotReadyDebug(settings.isNotReadyDebug);
}

void AdsSettings::Initialize(bool GDPRConcent, AdNetworksManager* caller) {
  // Set first, so code reached from a unit's Initialize already reads isInitialized() as true.
  isInitialized_ = true;
  _bannerUnits.Initialize(GDPRConcent, caller);
  _interstitialUnits.Initialize(GDPRConcent, caller);
  _rewardedVideoUnits.Initialize(GDPRConcent, caller);
}

void AdsSettings::Dispose() {
  isInitialized_ = false;
  _bannerUnits.Dispose();
  _interstitialUnits.Dispose();
  _rewardedVideoUnits.Dispose();
}

void AdsSettings::SetNotReadyDebug(bool isDebug) {
  _isDebug = isDebug;
  _bannerUnits.SetNotReadyDebug(isDebug);
  _interstitialUnits.SetNotReadyDebug(isDebug);
  _rewardedVideoUnits.SetNotReadyDebug(isDebug);
}

}  // namespace AdNetworks
