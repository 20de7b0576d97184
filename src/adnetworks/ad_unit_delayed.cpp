/*
 * Sends a show request through the popup when an instance exists, and otherwise straight to the
 * base class. The popup receives one callback that shows the ad and one that reports no show.
 */
#include "adnetworks/ad_unit_delayed.h"

#include "adnetworks/ads_intervals.h"

namespace AdNetworks {

std::optional<LoadingScreenPopup::AdsLoadingScreenTimings> AdUnitDelayed::adsBreakingTimingsCurrent() const {
  if (_isAdsBreakCustomTimings) return _adsBreakTimings;
  return std::nullopt;
}

void AdUnitDelayed::Show(bool isForced) {
  LoadingScreenPopup* popup = LoadingScreenPopup::instance();
  if (!popup) {
    AdUnit::Show(isForced);
    return;
  }
  if (!isForced && !IsLoaded()) {
    Log("Can't show with spinner (not loaded)");
    _AdsNotShowedHandler();
    return;
  }
  Log("Show with spinner...");
  // Weak, so the callbacks don't keep the unit alive; once it is gone, lock() gives null and they
  // do nothing.
  std::weak_ptr<AdUnit> weak = weak_from_this();
  popup->Show(
      this,
      [weak] {
        auto unit = std::static_pointer_cast<AdUnitDelayed>(weak.lock());
        if (!unit) return;
        unit->Log("SHOW AFTER spinner");
        unit->SetLoadStatus(LoadStatus::showing);
        unit->_ShowAds();
      },
      [weak] {
        auto unit = std::static_pointer_cast<AdUnitDelayed>(weak.lock());
        if (!unit) return;
        unit->Log("Can't show AFTER spinner");
        unit->_AdsNotShowedHandler();
      });
}

void AdUnitDelayed::_OnClosed() {
  Log("_Closed! (add cooldown) HideSpinner");
  HidePopup();
  // Restarted before the base close, so handlers run from there already see the new time.
  AdsIntervals::OnAdsWatch();
  AdUnit::_OnClosed();
}

}  // namespace AdNetworks
