/*
 * Logs the call and sets the run-wide flag; no per-unit state changes.
 */
#include "adnetworks/intervals_settings.h"

#include "adnetworks/ad_networks_manager.h"

namespace AdNetworks {

void IntervalsSettings::SetAdsShowed() {
  AdNetworksManager::Log("###### SET ADS SHOWED");
  IntervalsSetting::SetShowedOnce();
}

}  // namespace AdNetworks
