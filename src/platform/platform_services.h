#pragma once
// PlatformServices: the outside services of a World, each with the backend
// of this build — network reachability, the advertising identifier, the
// analytics event log with the analytics service and the engine's usage
// analytics, the native dialogs (drawn in the window; headless, logged and
// dismissed), the social login, the plugin bridge with the consent plugin,
// and the remote configuration — and the share sheet. The layers above ask
// for them by what they need and name no backend.
//
// Everything they keep goes into the data directory (the consent answer,
// the advertising identifier, the analytics lines, the last remote values);
// without one they keep it for the run only.
//
// Settings read here:
//   remoteConfigMinimumFetchIntervalSeconds  fetches closer together are throttled (default 0)
//   analyticsRotateBytes                     size of the analytics file before it turns (default 1 MiB)
//   analyticsBatchSize, analyticsBatchSeconds  when a batch is uploaded (defaults 20 events, 10 s)
//   http*                                    the remote configuration's requests

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/reachability.h"

class ShareSheet;
class World;
struct UiTheme;

struct PlatformServices {
  /// Receives the player's consent choice: true for Accept.
  using ConsentAnswer = std::function<void(bool accepted)>;
  /// Shows the game's consent form and calls the answer once the player chose.
  using ConsentForm = std::function<void(ConsentAnswer answer)>;

  struct Options {
    /// The data directory, or empty.
    std::string dataDir;
    /// No window: the native dialogs are logged and taken as dismissed.
    bool headless = true;
    /// When set, the network is taken to be this (runs that must not
    /// depend on the machine's interfaces); else the machine tells.
    std::optional<NetworkReachability> reachability;
    /// The statistics server ("https://host" or "http://127.0.0.1:PORT"),
    /// which serves the remote values ("/remote-config") and takes the
    /// analytics batches ("/analytics"); empty: the remote values stay on
    /// their defaults (or the cache) and nothing is uploaded.
    std::string serverOrigin;
    /// The class name the game asks the consent plugin by.
    std::string consentPluginClass;
    /// Every consent request answered with this, without a form and
    /// without storing it (runs no one watches).
    std::optional<bool> consentAnswer;
    /// Else the game's own form asks the player.
    ConsentForm consentForm;
  };
  static void AddTo(World& world, const Options& options);

  /// The native dialogs of `world`, drawn in the window, take `theme`.
  static void SetDialogTheme(World& world, const UiTheme& theme);

  /// The share sheet of this build: the desktop has none, so the text goes
  /// to the clipboard and `tell` gives the player a short message.
  static std::unique_ptr<ShareSheet> MakeShareSheet(std::function<void(const std::string& message, float seconds)> tell);
};
