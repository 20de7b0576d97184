/*
 * Chooses between a local delay and a remote one, looked up under the custom key if there is one.
 */
#include "adnetworks/remote_interval.h"

#include <utility>

#include "adnetworks/ad_networks_helper.h"

namespace AdNetworks {

RemoteInterval::RemoteInterval(std::string remoteKeyDefault, bool isRemote,
                               const std::string& remoteKeyCustom, float delaySet)
    : isRemote(isRemote), remote_key_default(std::move(remoteKeyDefault)) {
  if (!remoteKeyCustom.empty()) this->remoteKeyCustom = remoteKeyCustom;
  if (delaySet >= 0) delay = delaySet;
}

const std::string& RemoteInterval::remoteDelayKeyCurrent() const {
  return remoteKeyCustom.empty() ? remote_key_default : remoteKeyCustom;
}

float RemoteInterval::Delay() const {
  // The local delay serves twice: as the answer until the fetch is done, and afterwards as the
  // default handed to the lookup.
  if (!isRemote || !AdNetworksHelper::IsRemoteUpdated()) return delay;
  return AdNetworksHelper::GetRemote<float>(remoteDelayKeyCurrent(), delay);
}

}  // namespace AdNetworks
