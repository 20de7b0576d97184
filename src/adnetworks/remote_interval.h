#pragma once
// RemoteInterval: one delay of an interval rule, which a remote value may
// override once the remote configuration has been fetched.

#include <string>

namespace AdNetworks {

class RemoteInterval {
 public:
  /// A negative `delaySet` leaves the delay at 0; an empty custom key keeps the default key.
  RemoteInterval(std::string remoteKeyDefault, bool isRemote, const std::string& remoteKeyCustom,
                 float delaySet);

  /// The custom key when set, else the default key.
  const std::string& remoteDelayKeyCurrent() const;
  /// The effective delay in seconds.
  float Delay() const;

  float delay = 0;
  bool isRemote = false;
  std::string remoteKeyCustom;
  std::string remote_key_default;
};

}  // namespace AdNetworks
