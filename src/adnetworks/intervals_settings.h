#pragma once
// IntervalsSettings: the interval rule held by each interstitial unit.

#include "adnetworks/intervals_setting.h"

namespace AdNetworks {

class IntervalsSettings {
 public:
  IntervalsSetting intervals;

  float DelayCurrent() { return intervals.DelayCurrent(); }
  bool isAdsAllowed() { return intervals.isAllowedToShow(); }
  /// Marks that an interstitial has shown: from now on every unit waits its
  /// between-ads delay.
  void SetAdsShowed();
  IntervalsSetting& GetCurrentRule() { return intervals; }
  static bool isShowedOnce() { return IntervalsSetting::isShowedOnce(); }
};

}  // namespace AdNetworks
