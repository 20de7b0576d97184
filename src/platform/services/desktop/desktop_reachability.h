#pragma once
// DesktopReachability: the desktop's network reachability.

#include "platform/services/reachability.h"

/// Desktop: reachable through the local network while any interface other
/// than the loopback is up with an address.
class DesktopReachability : public Reachability {
 public:
  NetworkReachability internetReachability() const override;
};
