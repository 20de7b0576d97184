#pragma once
// AdUnitDelayed: a unit whose ads go through the ad-break popup when the
// scene has one — interstitials and rewarded videos. The popup counts down
// (when switched on for the unit), waits up to 4 s for the unit to be loaded
// and then shows the ad or reports that nothing was shown. Without a popup
// the unit's plain show request runs.

#include <optional>

#include "adnetworks/ad_unit.h"
#include "adnetworks/loading_screen_popup.h"

namespace AdNetworks {

class AdUnitDelayed : public AdUnit {
 public:
  // Configuration.
  bool _isShowAdsBreakPopup = false;
  bool _isAdsBreakCustomTimings = false;
  LoadingScreenPopup::AdsLoadingScreenTimings _adsBreakTimings;

  bool isShowAdBreakPopup() const { return _isShowAdsBreakPopup; }
  /// The unit's own timings when it has them, else none (the popup's defaults).
  std::optional<LoadingScreenPopup::AdsLoadingScreenTimings> adsBreakingTimingsCurrent() const;

  using AdUnit::Show;
  /// The delayed show.
  void Show(bool isForced) override;

 protected:
  /// The delayed close: hides the popup, restarts the between-ads clock,
  /// then the plain close (status none, OnClosed, reload).
  void _OnClosed() override;
};

}  // namespace AdNetworks
