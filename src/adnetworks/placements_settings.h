#pragma once
// PlacementsSettings: placement texts kept with the advertising
// configuration for the service's dashboard; nothing in the game reads them.

#include <string>
#include <vector>

namespace AdNetworks {

struct PlacementsSettings {
  std::vector<std::string> placementsToSet;
  bool isSetAdsIntervalPlacement = true;
};

}  // namespace AdNetworks
