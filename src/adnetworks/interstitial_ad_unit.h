#pragma once
// InterstitialAdUnit: a full-screen ad between plays, rate-limited by its
// interval rule and carrying the requester's close callback. A request that
// the rule refuses shows nothing and never calls back. The close runs
// through the main-thread dispatcher, after the service's hidden callback
// has returned.

#include <functional>

#include "adnetworks/ad_unit_delayed.h"
#include "adnetworks/intervals_settings.h"

namespace AdNetworks {

class InterstitialAdUnit : public AdUnitDelayed {
 public:
  using Action = std::function<void()>;

  // Configuration.
  IntervalsSettings intervals;

  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  /// Show(none, false, false).
  void Show() override;
  /// Show(none, isForced, false).
  void Show(bool isForced) override;
  /// Show(onClosed, false, false).
  void Show(Action onClosed) { Show(std::move(onClosed), false, false); }
  /// The interval gate, then the delayed show; `onClosed` runs when the ad closes.
  virtual void Show(Action onClosed, bool isForced, bool isSkipTimerCheck);

  float GetDelayCurrent() { return intervals.DelayCurrent(); }
  bool IsShowAllowed() { return intervals.isAdsAllowed(); }
  bool IsReady() { return IsLoaded() && IsShowAllowed(); }
  bool isSkipTimeCheck() const { return _isSkipTimeCheck; }
  bool hasPendingClose() const { return static_cast<bool>(_onClosedCurrent); }

 protected:
  /// Queued: the delayed close, then the close callback, then a reload.
  void _OnClosed() override;
  /// The show events, then the interval mark unless the check was skipped.
  void _OnAdsShowTrigger() override;

  Action _onClosedCurrent;
  bool _isSkipTimeCheck = false;
};

}  // namespace AdNetworks
