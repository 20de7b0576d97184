/*
 * Fills a World with the desktop versions of the platform services and links them together.
 * Services that others need are added first: the event log is handed to the two analytics
 * services, and the plugin bridge to the consent plugin. The server origin and data directory in
 * the options decide which URLs and storage paths are set. The dialog theme is applied separately,
 * to the dialog system that AddTo put in the world.
 */
#include "platform/platform_services.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/net/blocking_http.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/desktop/clipboard.h"
#include "platform/services/desktop/clipboard_share_sheet.h"
#include "platform/services/desktop/desktop_advertising_id_service.h"
#include "platform/services/desktop/desktop_analytics_service.h"
#include "platform/services/desktop/desktop_consent_plugin.h"
#include "platform/services/desktop/desktop_native_dialogs.h"
#include "platform/services/desktop/desktop_plugin_bridge.h"
#include "platform/services/desktop/desktop_reachability.h"
#include "platform/services/desktop/desktop_remote_config_service.h"
#include "platform/services/desktop/desktop_social_login.h"
#include "platform/services/fixed_reachability.h"
#include "platform/services/usage_analytics.h"

namespace {

// An empty data directory gives an empty path; joining would leave just the file name, relative to
// the working directory. With "save" and "consent.json" the result is the two joined by a
// separator.
std::string InDataDir(const std::string& dataDir, const char* name) {
  return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / name).string();
}

}  // namespace

void PlatformServices::AddTo(World& world, const Options& options) {
  const Settings& settings = Settings::Current();
  const bool server = !options.serverOrigin.empty();

  if (options.reachability)
    world.AddSystem<FixedReachability>(*options.reachability);
  else
    world.AddSystem<DesktopReachability>();
  world.AddSystem<DesktopAdvertisingIdService>(options.dataDir);

  AnalyticsEventLog::Options analytics;
  analytics.directory = options.dataDir;
  analytics.rotateBytes = static_cast<std::uintmax_t>(settings.GetInt("analyticsRotateBytes", 1024 * 1024));
  analytics.batchSize = settings.GetInt("analyticsBatchSize", 20);
  analytics.batchSeconds = settings.GetInt("analyticsBatchSeconds", 10);
  // The path is appended as is, so the origin must not end in a slash. Without a server the URL
  // keeps its default.
  if (server) analytics.uploadUrl = options.serverOrigin + "/analytics";
  auto& log = world.AddSystem<AnalyticsEventLog>(analytics);
  world.AddSystem<DesktopAnalyticsService>(log);
  world.AddSystem<UsageAnalytics>(&log);

  DesktopNativeDialogs::Options dialogs;
  dialogs.headless = options.headless;
  world.AddSystem<DesktopNativeDialogs>(dialogs);
  world.AddSystem<DesktopSocialLogin>();

  auto& bridge = world.AddSystem<DesktopPluginBridge>();
  DesktopConsentPlugin::Options consent;
  consent.storagePath = InDataDir(options.dataDir, "consent.json");
  consent.fixedAnswer = options.consentAnswer;
  consent.showForm = options.consentForm;
  DesktopConsentPlugin::Install(bridge, options.consentPluginClass, consent);

  DesktopRemoteConfigService::Options remote;
  if (server) remote.url = options.serverOrigin + "/remote-config";
  remote.cachePath = InDataDir(options.dataDir, "remote_config.json");
  remote.minimumFetchInterval =
      std::chrono::seconds(settings.GetInt("remoteConfigMinimumFetchIntervalSeconds", 0));
  // One canceller is shared by the HTTP client, the copy of it inside remote.get, and
  // remote.cancel, so CancelAll acts on the same object those requests use. Both lambdas capture
  // by value because http and canceller are locals that end with this function.
  auto canceller = std::make_shared<RequestCanceller>();
  BlockingHttp http(HttpOptions::FromSettings(settings), canceller);
  remote.get = [http](const std::string& url) { return http.Get(url); };
  remote.cancel = [canceller] { canceller->CancelAll(); };
  world.AddSystem<DesktopRemoteConfigService>(remote);
}

// Does nothing in a world without the dialog system.
void PlatformServices::SetDialogTheme(World& world, const UiTheme& theme) {
  if (auto* dialogs = world.GetSystem<DesktopNativeDialogs>()) dialogs->SetTheme(theme);
}

std::unique_ptr<ShareSheet> PlatformServices::MakeShareSheet(
    std::function<void(const std::string& message, float seconds)> tell) {
  return std::make_unique<ClipboardShareSheet>(&Clipboard::SetText, std::move(tell));
}
