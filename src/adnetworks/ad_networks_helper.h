#pragma once
// AdNetworksHelper: what the ad units need from the machine and the remote
// configuration — reachability, waiting for the connection, actions after a
// real-time delay (and the delay that depends on how long ago the units were
// initialised), and typed remote values. One lives with each
// AdNetworksManager; its routines run on that manager, so they survive scene
// loads and stop with it. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/routine.h"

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

  /// The remote value under `key`, or `defValue` while there is none.
  template <class T>
  static T GetRemote(const std::string& key, T defValue);
  /// The remote values have been fetched.
  static bool IsRemoteUpdated();

  // Where reachability and remote values come from. Until the game's remote
  // configuration and reachability services are wired in, the network reads
  // as reachable and no remote value has been fetched.
  struct RemoteSource {
    std::function<bool()> isUpdated;
    /// The fetched text under a key, if any.
    std::function<std::optional<std::string>(const std::string&)> text;
  };
  static void SetReachability(std::function<bool()> isReachable);
  static void SetRemoteSource(RemoteSource source);
  /// Raised (main thread) when fresh remote values have been fetched.
  static Event<>& remoteUpdated();
  /// Raised (main thread) with the player's answer to the advertising consent.
  static Event<bool>& adsConsentAnswered();

 private:
  static Routine _WaitInternetConnection(Action a);
  static Routine ActionDelayedCo(Action a, float delay);

  AdNetworksManager& owner_;
};

template <>
float AdNetworksHelper::GetRemote<float>(const std::string& key, float defValue);
template <>
std::string AdNetworksHelper::GetRemote<std::string>(const std::string& key, std::string defValue);

}  // namespace AdNetworks
