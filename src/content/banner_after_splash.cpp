#include "content/banner_after_splash.h"

#include "adnetworks/ad_networks_manager.h"

void BannerAfterSplash::Update() {
  if (splash && splash->activeInHierarchy()) return;
  // Before the advertising is ready the manager waits for it and then shows.
  if (auto* ads = AdNetworks::AdNetworksManager::existing())
    for (const std::string& unit : units) ads->ShowBanner(unit, "", true);
  SetEnabled(false);
}
