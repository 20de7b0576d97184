/*
 * Fetches the placement text from the remote configuration and publishes it to readers.
 * RetrievePlacements stores it at once when the values are there, otherwise it leaves one update
 * listener that removes itself and tries again.
 */
#include "adnetworks/placements.h"

#include "adnetworks/ad_networks_helper.h"
#include "kit/wexa_debug.h"

namespace AdNetworks {

void Placements::RetrievePlacements() {
  FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::current();
  if (!remote) return;
  if (remote->isUpdated()) {
    Set(AdNetworksHelper::GetRemote<std::string>(PLACEMENT_KEY_REMOTE, ""));
    return;
  }
  // A token of 0 means no listener, so repeated calls while waiting do not add a second one.
  if (_updateToken.load() == 0) {
    _updateSource = remote;
    _updateToken = remote->onUpdated.Add([] { OnFirebaseUpdate(); });
  }
}

void Placements::StopListening() {
  // The exchange takes the token and marks the slot free in one step, so a repeated call removes
  // nothing.
  uint64_t token = _updateToken.exchange(0);
  if (token && _updateSource) _updateSource->onUpdated.Remove(token);
  _updateSource = nullptr;
}

void Placements::OnFirebaseUpdate() {
  // Listening stops first, so that RetrievePlacements finds the token at 0 and can subscribe again
  // if the values are still not there.
  StopListening();
  RetrievePlacements();
}

void Placements::Set(const std::string& plc) {
  _placementCurrent.store(std::make_shared<const std::string>(plc));
  WexaKit::WexaDebug::Log("Retrieved placement: " + plc);
}

std::string Placements::Get() {
  std::shared_ptr<const std::string> current = _placementCurrent.load();
  return current ? *current : std::string(kInvalid);
}

void Placements::Forget() {
  StopListening();
  _placementCurrent.store(nullptr);
}

bool Placements::isRetrieved() { return _placementCurrent.load() != nullptr; }

}  // namespace AdNetworks
