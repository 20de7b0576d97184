#pragma once
// AdvertisingSettings: the advertising configuration as plain data — which
// units exist (identifiers and names), their interval rules and ad-break
// popup switches, the banner edge, the popup's timings and the manager's
// switches. The game fills it from its asset file; AdNetworksManager builds
// its units from it. Nothing here is read from or written to the store.
//
// The service key and app id are carried for the service's own set-up and
// are never written to the log.

#include <string>
#include <vector>

namespace AdNetworks {

/// Screen edge of a banner (BannerAdUnit::Position).
enum class BannerPosition : int { Top = 0, Bottom = 1 };

/// One popup timing: a value with an optional remote override.
struct AdsBreakTimingSettings {
  float timing = 2.5f;
  bool isRemote = false;
  /// Remote key; empty uses the timing's default key (none is built in).
  std::string keyRemote;
};

/// The ad-break countdown of one show: its length and its starting count.
struct AdsBreakTimingsSettings {
  AdsBreakTimingSettings timeToShow;
  AdsBreakTimingSettings startingCount{3.0f, false, {}};
};

/// Rate limits of one interstitial unit (seconds).
struct IntervalsSettingsRecord {
  float delayBetweenAds = 0;
  bool isRemote = false;
  std::string remoteKeyCustom;
  /// Negative: the same as delayBetweenAds.
  float delayFirst = -1;
  bool isRemoteFirst = false;
  std::string remoteKeyFirstCustom;
};

struct BannerUnitSettings {
  std::string name;
  std::string identifier;
  BannerPosition adPosition = BannerPosition::Bottom;
  bool isShowOnLoad = false;
};

/// Shared by interstitial and rewarded units: shown through the ad-break popup.
struct DelayedUnitSettings {
  std::string name;
  std::string identifier;
  bool isShowAdsBreakPopup = false;
  bool isAdsBreakCustomTimings = false;
  AdsBreakTimingsSettings adsBreakTimings;
};

struct InterstitialUnitSettings : DelayedUnitSettings {
  IntervalsSettingsRecord intervals;
};

struct RewardedUnitSettings : DelayedUnitSettings {};

/// A default unit and any number of named custom units of one kind.
template <class Unit>
struct UnitsSettings {
  Unit defaultUnit;
  std::vector<Unit> customUnits;
};

/// The ad-break popup's own defaults.
struct AdsBreakPopupSettings {
  /// Use the two legacy values instead of `timings`.
  bool isSetLegacy = true;
  float timeAdsBreakCounting = 2.5f;
  int adsBreakCountingTicks = 3;
  AdsBreakTimingsSettings timings;
};

struct AdvertisingSettings {
  UnitsSettings<BannerUnitSettings> banners;
  UnitsSettings<InterstitialUnitSettings> interstitials;
  UnitsSettings<RewardedUnitSettings> rewardedVideos;
  AdsBreakPopupSettings popup;

  /// Start the advertising when the manager is created (consent taken as given).
  bool autoInitialize = true;
  /// Start (or start again) with each advertising answer of the consent component.
  bool initializeOnConsent = false;
  bool isShowBannerOverlay = true;
  bool isShowBannerOverlayAlways = true;
  /// Open the service's diagnostic screen once it is ready.
  bool isMaxDebugging = false;
  /// Debug switch: loaded units read as still loading.
  bool isNotReadyDebug = false;
  /// Advertising log lines on.
  bool isLog = true;

  /// Identifiers of the app and of the service key; never logged.
  std::string googleAppId;
  std::string maxSdkKey;
};

}  // namespace AdNetworks
