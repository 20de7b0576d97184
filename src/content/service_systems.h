#pragma once
// ServiceSystems: adds the desktop's outside services to a World — network
// reachability, the advertising identifier, the analytics event log with
// the analytics service and the engine's usage analytics, the native
// dialogs (drawn in the window; headless, logged and dismissed), the social
// login, the plugin bridge
// with the consent plugin, and the remote configuration.
//
// Everything they keep goes into the data directory (the consent answer,
// the advertising identifier, the analytics lines, the last remote values);
// without one they keep it for the run only. The statistics server of
// "statsServerHost" serves the remote values ("/remote-config") and takes
// the analytics batches ("/analytics"); without a usable server the remote
// values stay on their defaults (or the cache) and nothing is uploaded. The
// advertising framework's reachability and remote values are pointed at
// these services too.
//
// Settings read here:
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
