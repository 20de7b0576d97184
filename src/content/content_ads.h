#pragma once
// AdsContent: the advertising settings (assets/ads.json) — the default and
// named custom units of each kind with their identifiers, the interval
// rules of the interstitials, the ad-break popup's switches and timings, the
// banner's edge and show-on-load, whether the advertising starts by itself,
// and how the desktop's simulated ad network answers each identifier.
// Loaded and checked at start-up with the rest of the content; the scene
// builder hands `advertising` to the advertising manager. The service key
// and the app id are not here: they are settings (assets/settings.json) and
// never logged, so the reader leaves them empty.

#include "adnetworks/advertising_settings.h"
#include "platform/services/simulated_ads/simulated_ad_network_settings.h"

class ContentNode;

struct AdsContent {
  /// The units, the popup and the manager's switches, as the manager takes them.
  AdNetworks::AdvertisingSettings advertising;
  /// The desktop's simulated ad network.
  SimulatedAdNetworkSettings network;

  /// Reads and checks ads.json.
  static AdsContent Read(const ContentNode& document);
};
