#include "content/service_systems.h"

#include <filesystem>

#include "content/consent_form.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/net/blocking_http.h"
#include "platform/net/url.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/desktop/desktop_advertising_id_service.h"
#include "platform/services/desktop/desktop_analytics_service.h"
#include "platform/services/desktop/desktop_consent_plugin.h"
#include "platform/services/desktop/desktop_native_dialogs.h"
#include "platform/services/desktop/desktop_social_login.h"
#include "platform/services/desktop/desktop_plugin_bridge.h"
#include "platform/services/desktop/desktop_reachability.h"
#include "platform/services/desktop/desktop_remote_config_service.h"
#include "platform/services/fixed_reachability.h"
#include "platform/services/usage_analytics.h"
#include "services/gdpr_consent.h"
#include "services/network_stats_sender.h"

namespace {

std::string InDataDir(const std::string& dataDir, const char* name) {
  return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / name).string();
}

/// The integer under `key` when it spells one of at least `least`; else why not.
std::string CheckAtLeast(const Settings& settings, const char* key, int64_t least) {
  if (!settings.Has(key)) return {};
  const std::string text = settings.GetString(key);
  const int32_t value = settings.GetInt(key, -1);
  if (settings.GetInt(key, 0) != value || value < least || std::to_string(value) != text)
    return std::string("the setting ") + key + " (\"" + text + "\") must be a whole number of at least " +
           std::to_string(least);
  return {};
}

}  // namespace

std::string ServiceSystems::CheckSettings(const Settings& settings) {
  const std::string server = settings.GetString(NetworkStatsSender::kServerSetting);
  if (!server.empty()) {
    ServerOrigin origin = ParseServerOrigin(server);
    if (!origin.ok())
      return std::string("the setting ") + NetworkStatsSender::kServerSetting + " (\"" + server +
             "\") cannot be used: " + origin.error;
  }
  for (auto [key, least] : {std::pair<const char*, int64_t>{"analyticsBatchSize", 1},
                            {"analyticsBatchSeconds", 0},
                            {"analyticsRotateBytes", 1024},
                            {"remoteConfigMinimumFetchIntervalSeconds", 0}}) {
    if (std::string problem = CheckAtLeast(settings, key, least); !problem.empty()) return problem;
  }
  if (settings.Has("headlessConsent")) {
    const bool asTrue = settings.GetBool("headlessConsent", true);
    if (asTrue != settings.GetBool("headlessConsent", false))
      return "the setting headlessConsent (\"" + settings.GetString("headlessConsent") +
             "\") must be true or false";
  }
  return {};
}

void ServiceSystems::AddTo(World& world, const Options& options) {
  const Settings& settings = Settings::Current();
  const ServerOrigin server = ParseServerOrigin(settings.GetString(NetworkStatsSender::kServerSetting));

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
  if (server.ok()) analytics.uploadUrl = server.origin + "/analytics";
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
  if (options.headless) consent.fixedAnswer = settings.GetBool("headlessConsent", true);
  consent.showForm = &ConsentForm::Show;
  DesktopConsentPlugin::Install(bridge, GDPRConsent::kPluginClass, consent);

  DesktopRemoteConfigService::Options remote;
  if (server.ok()) remote.url = server.origin + "/remote-config";
  remote.cachePath = InDataDir(options.dataDir, "remote_config.json");
  remote.minimumFetchInterval =
      std::chrono::seconds(settings.GetInt("remoteConfigMinimumFetchIntervalSeconds", 0));
  BlockingHttp http(HttpOptions::FromSettings(settings));
  remote.get = [http](const std::string& url) { return http.Get(url); };
  world.AddSystem<DesktopRemoteConfigService>(remote);
}
