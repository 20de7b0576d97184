/*
 * Decides whether enough seconds have passed for an interstitial, choosing between a first and a
 * normal delay by one flag shared by all units. InitCheck builds both delays on first use,
 * DelayCurrent picks one, and isAllowedToShow tests it against two clocks.
 */
#include "adnetworks/intervals_setting.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_intervals.h"
#include "adnetworks/ads_text.h"
#include "platform/engine/world.h"

namespace AdNetworks {
namespace {

/// Whether an interstitial has shown in the running World (a new World is a new run).
struct ShowedOnce {
  uint64_t world = 0;
  bool value = false;
};

ShowedOnce& Flag() {
  static ShowedOnce flag;
  uint64_t world = World::Current().serial();
  if (flag.world != world) flag = {world, false};
  return flag;
}

}  // namespace

bool IntervalsSetting::isShowedOnce() { return Flag().value; }

void IntervalsSetting::SetShowedOnce() { Flag().value = true; }

void IntervalsSetting::InitCheck() {
  if (isInited) return;
  isInited = true;
  _intervalNormal =
      std::make_shared<RemoteInterval>(KEY_REMOTE_INTER_DELAY, isRemote, remoteKeyCustom, delayBetweenAds);
  // Only a negative value falls back: with delayBetweenAds 30, a delayFirst of -1 gives 30, while
  // 0 stays 0.
  float first = delayFirst < 0 ? delayBetweenAds : delayFirst;
  _intervalFirst = std::make_shared<RemoteInterval>(KEY_REMOTE_INTER_DELAY_FIRST, isRemoteFirst,
                                                    remoteKeyFirstCustom, first);
}

float IntervalsSetting::DelayCurrent() {
  InitCheck();
  const RemoteInterval& current = isShowedOnce() ? *_intervalNormal : *_intervalFirst;
  AdNetworksManager::Log("###### INTERVAL " + BoolText(isShowedOnce()) + " = " + FloatText(current.Delay()));
  return current.Delay();
}

bool IntervalsSetting::isAllowedToShow() {
  double d = DelayCurrent();
  // Both clocks must reach the same delay: with d = 30, 45 s since the last ad but 20 s since init
  // is refused.
  return AdsIntervals::secondsAfterLastAds() >= d && AdsIntervals::secondsAfterInit() >= d;
}

}  // namespace AdNetworks
