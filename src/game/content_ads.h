#pragma once
// AdsContent: the advertising settings (assets/ads.json) — the default and
// named custom units of each kind with their identifiers, the interval
// rules of the interstitials, the ad-break popup's switches and timings, the
// banner's edge and show-on-load, whether the advertising starts by itself,
// and how the desktop's simulated ad network answers each identifier.
// Loaded and checked at start-up with the rest of the content; the scene
// builder hands it to the advertising manager. The service key and the app
// id are not here: they are settings (assets/settings.json) and never logged.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/simulated_ad_network_settings.h"

class ContentNode;

struct AdsContent {
  /// A countdown value that remote configuration may override.
  struct RemoteTiming {
    float timing = 2.5f;
    bool isRemote = false;
    std::string key;
  };
  /// The ad-break popup's countdown length and starting count.
  struct PopupTimings {
    RemoteTiming timeToShow;
    RemoteTiming startingCount{3, false, ""};
  };
  /// What every unit has: its name (empty for a default unit) and identifier
  /// (empty: the request goes to the default unit of its kind).
  struct Unit {
    std::string name;
    std::string identifier;
  };
  struct Banner : Unit {
    /// The screen edge it is shown at.
    bool top = false;
    bool showOnLoad = false;
  };
  /// A unit shown through the ad-break popup.
  struct Delayed : Unit {
    bool adsBreakPopup = false;
    /// Use `timings` instead of the popup's own.
    bool customTimings = false;
    PopupTimings timings;
  };
  /// The show-interval rule of an interstitial unit.
  struct Intervals {
    float delayBetweenAds = 0;
    bool isRemote = false;
    std::string remoteKeyCustom;
    /// Negative: the same as `delayBetweenAds`.
    float delayFirst = -1;
    bool isRemoteFirst = false;
    std::string remoteKeyFirstCustom;
  };
  struct Interstitial : Delayed {
    Intervals intervals;
  };
  /// One default unit and the named custom units, in file order.
  template <typename T>
  struct Units {
    T defaultUnit;
    std::vector<T> custom;
  };

  /// Start the advertising when the manager is created.
  bool autoInitialize = true;
  /// Advertising log lines on.
  bool log = true;
  /// The dark strip under the banner, and whether it stays on when the banner hides.
  bool bannerOverlay = true;
  bool bannerOverlayAlways = true;
  Units<Banner> banners;
  Units<Interstitial> interstitials;
  Units<Delayed> rewarded;
  /// The ad-break popup: legacy countdown values or its default timings.
  bool popupLegacy = true;
  float popupLegacySeconds = 2.5f;
  int32_t popupLegacyTicks = 3;
  PopupTimings popupTimings;
  /// The desktop's simulated ad network.
  SimulatedAdNetworkSettings network;

  /// Reads and checks ads.json.
  static AdsContent Read(const ContentNode& document);
};
