#pragma once
// IntervalsSetting: the rate limit of one interstitial unit — a first delay
// counted from app start until the first interstitial of the run, then a
// delay between ads counted from the close of the last interstitial or
// rewarded video. Either may be overridden remotely ("first_inter_delay",
// "inter_delay" or the unit's own keys). The two delays are built on first
// use; configuration changed after that has no effect.

#include <memory>
#include <string>

#include "adnetworks/remote_interval.h"

namespace AdNetworks {

class IntervalsSetting {
 public:
  static constexpr const char* KEY_REMOTE_INTER_DELAY = "inter_delay";
  static constexpr const char* KEY_REMOTE_INTER_DELAY_FIRST = "first_inter_delay";

  // Configuration.
  float delayBetweenAds = 0;
  bool isRemote = false;
  std::string remoteKeyCustom;
  /// Negative: the same as delayBetweenAds.
  float delayFirst = -1;
  bool isRemoteFirst = false;
  std::string remoteKeyFirstCustom;

  /// The delay that applies now (first or between ads), in seconds; logs it.
  float DelayCurrent();
  /// Enough time has passed since app start and since the last ad.
  bool isAllowedToShow();
  /// Whether any interstitial has shown in this run (shared by all units).
  static bool isShowedOnce();
  static void SetShowedOnce();

 private:
  void InitCheck();

  std::shared_ptr<RemoteInterval> _intervalNormal;
  std::shared_ptr<RemoteInterval> _intervalFirst;
  bool isInited = false;
};

}  // namespace AdNetworks
