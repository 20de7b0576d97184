#pragma once
// BannerAdUnit: a strip ad at the top or bottom edge that can show itself
// as soon as it has loaded and can be hidden. A hidden banner returns to
// loaded; hiding also withdraws a forced show still waiting for the load.

#include "adnetworks/ad_unit.h"
#include "adnetworks/advertising_settings.h"

namespace AdNetworks {

class BannerAdUnit : public AdUnit {
 public:
  using Position = BannerPosition;

  // Configuration.
  Position adPosition = Position::Bottom;
  bool isShowOnLoad = false;

  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  virtual void Hide();

 protected:
  /// The banner's own part of showing: the overlay on, the show events.
  void _ShowAds() override;
};

}  // namespace AdNetworks
