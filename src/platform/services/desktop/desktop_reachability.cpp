#include "platform/services/desktop/desktop_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

NetworkReachability DesktopReachability::internetReachability() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
    reachable = up && !loopback && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(interfaces);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
