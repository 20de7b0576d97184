#pragma once
// NetworkReachability: whether the machine can reach a network, as a phone's
// reachability check answers it — from the network interfaces, without
// sending anything. On Linux an interface other than the loopback counts
// when the kernel reports it up (operstate "up", or "unknown" with a
// carrier, as some virtual links report). The answer is kept for a second,
// so asking every frame costs nothing. Main thread only.

#include <string>

class NetworkReachability {
 public:
  /// The machine has a network interface that is up.
  static bool IsReachable();
  /// The same, read from a directory laid out like /sys/class/net (tests).
  static bool IsReachableIn(const std::string& interfacesDir);
};
