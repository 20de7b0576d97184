#pragma once
// AdNetworksHelper: what the ad units need from the machine and the remote
// configuration — reachability (the World's Reachability), waiting for the
// connection, actions after a real-time delay (and the delay that depends on
// how long ago the units were initialised), and typed remote values
// (FirebaseRemoteConfigController). One lives with each
// AdNetworksManager; its routines run on that manager, so they survive scene
// loads and stop with it. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/routine.h"
#include "services/firebase_remote_config_controller.h"

namespace AdNetworks {

class AdNetworksManager;

class AdNetworksHelper {
 public:
  using Action = std::function<void()>;

  explicit AdNetworksHelper(AdNetworksManager& owner) : owner_(owner) {}

  /// The platform reports the network as reachable.
  bool isInternetConnectionAvailable() const;
  /// Runs `a` once the network is reachable: at once when it is, else after
  /// checks every 5 seconds of game time.
  Coroutine WaitInternetConnection(Action a) const;
  /// Runs `a` after `delay` seconds of real time.
  Coroutine ActionDelayed(Action a, float delay) const;
  /// ActionDelayed with 1 s within the first game second after the units
  /// were initialised (the service is still settling), else 0.01 s.
  Coroutine ActionDelayedMaxDepends(Action a) const;
  /// Whole seconds since 2017-01-01 00:00:00 UTC.
  static int CurrentTime();

  /// The remote value under `key` as a T (the remote configuration's
  /// conversions), or `defValue` when it has none.
  template <class T>
  static T GetRemote(const std::string& key, T defValue) {
    return FirebaseRemoteConfigController::GetValue<T>(key, std::move(defValue));
  }
  /// The remote values have been fetched.
  static bool IsRemoteUpdated();

 private:
  static Routine _WaitInternetConnection(Action a);
  static Routine ActionDelayedCo(Action a, float delay);

  AdNetworksManager& owner_;
};

}  // namespace AdNetworks
