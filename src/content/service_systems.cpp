/*
 * Checks the service settings and starts the platform services from them. CheckSettings returns a
 * message for the first value it refuses and changes nothing; AddTo reads the current Settings
 * without reporting problems, so a caller that wants bad values named has to run CheckSettings
 * beforehand. Both use ParseServerOrigin, so they agree on which server is usable.
 */
#include "content/service_systems.h"

#include <cstdint>

#include "content/consent_form.h"
#include "platform/engine/settings.h"
#include "platform/net/url.h"
#include "platform/platform_services.h"
#include "services/gdpr_consent.h"
#include "services/network_stats_sender.h"

namespace {

/// The integer under `key` when it spells one of at least `least`; else why not.
std::string CheckAtLeast(const Settings& settings, const char* key, int64_t least) {
  if (!settings.Has(key)) return {};
  const std::string text = settings.GetString(key);
  const int32_t value = settings.GetInt(key, -1);
  // Two different defaults expose a fallback: if GetInt answers with its default, the results are
  // -1 and 0 and differ. The spelling must match too, so "007" is refused because 7 is written
  // back as "7".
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
    // The first problem ends the check, so later settings go unreported until it is corrected. For
    // analyticsRotateBytes, 1023 is refused and 1024 passes.
    if (std::string problem = CheckAtLeast(settings, key, least); !problem.empty()) return problem;
  }
  if (settings.Has("headlessConsent")) {
    const bool asTrue = settings.GetBool("headlessConsent", true);
    // A value that GetBool answers with its default comes back once as true and once as false,
    // which gives it away.
    if (asTrue != settings.GetBool("headlessConsent", false))
      return "the setting headlessConsent (\"" + settings.GetString("headlessConsent") +
             "\") must be true or false";
  }
  return {};
}

void ServiceSystems::AddTo(World& world, const Options& options) {
  const Settings& settings = Settings::Current();
  const ServerOrigin server = ParseServerOrigin(settings.GetString(NetworkStatsSender::kServerSetting));
  PlatformServices::Options platform;
  platform.dataDir = options.dataDir;
  platform.headless = options.headless;
  platform.reachability = options.reachability;
  // An empty or unusable server raises no error here; serverOrigin just stays unset.
  if (server.ok()) platform.serverOrigin = server.origin;
  platform.consentPluginClass = GDPRConsent::kPluginClass;
  if (options.headless) platform.consentAnswer = settings.GetBool("headlessConsent", true);
  platform.consentForm = &ConsentForm::Show;
  PlatformServices::AddTo(world, platform);
}
