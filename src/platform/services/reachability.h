#pragma once
// Reachability: whether the device has a network, as the device reports it
// (no request is made). Backends: DesktopReachability (the machine's network
// interfaces), FixedReachability (as declared) and ScriptedReachability
// (tests/support; tests set it). Found with
// World::Current().GetSystem<Reachability>(); none reads as not reachable.
// Main thread.

#include "platform/engine/frame_system.h"

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability : public FrameSystem {
 public:
  virtual NetworkReachability internetReachability() const = 0;
  /// The world's reachability, NotReachable when it has none.
  static NetworkReachability Current();
};
