#pragma once
// ServiceSystems: adds the game's outside services to a World — those of
// the platform (PlatformServices: reachability, advertising identifier,
// analytics, native dialogs, social login, the consent plugin behind the
// plugin bridge, remote configuration), pointed at the statistics server of
// "statsServerHost" and with the game's consent form. Without a usable
// server the remote values stay on their defaults (or the cache) and
// nothing is uploaded. The advertising framework's reachability and remote
// values are pointed at these services too.
//
// Settings read here (and by PlatformServices):
//   headlessConsent                          the consent answer of a run without a window (default true)
//   remoteConfigMinimumFetchIntervalSeconds  fetches closer together are throttled (default 0)
//   analyticsRotateBytes                     size of the analytics file before it turns (default 1 MiB)
//   analyticsBatchSize, analyticsBatchSeconds  when a batch is uploaded (defaults 20 events, 10 s)

#include <optional>
#include <string>

#include "platform/services/reachability.h"

class Settings;
class World;

struct ServiceSystems {
  struct Options {
    /// The data directory, or empty.
    std::string dataDir;
    /// No window: the consent plugin answers from the setting instead of showing its form.
    bool headless = true;
    /// When set, the network is taken to be this (tests that must not
    /// depend on the machine's interfaces); else the interfaces tell.
    std::optional<NetworkReachability> reachability;
  };
  static void AddTo(World& world, const Options& options);
  /// Why the settings above (and "statsServerHost") cannot be used, naming
  /// the setting; empty when they can. An empty server is fine: it leaves
  /// the statistics off.
  static std::string CheckSettings(const Settings& settings);
};
