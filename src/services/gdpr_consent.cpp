/*
 * Asks the native plugin for the user's consent and spreads the two answers. Awake settles which
 * instance stays and prepares its name and message handlers, and Start's coroutine then sends the
 * request, at once or after polling for a network. The request goes through a static bridge object
 * kept per world. Answers return as text to the two submit methods, which store them before
 * raising any event.
 */
#include "services/gdpr_consent.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/services/native_plugin_bridge.h"
#include "platform/services/reachability.h"
#include "platform/services/usage_analytics.h"

namespace {

NativePluginBridge* Bridge() { return World::Current().GetSystem<NativePluginBridge>(); }

// Anything but "true" counts as a refusal, including "1", an empty text or "true" with a space
// around it.
bool MeansConsent(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return value == "true";
}

}  // namespace

std::string GDPRConsent::PUBLISHER_ID_DEFAULT() {
  return Settings::Current().GetString(kPublisherIdDefaultSetting);
}

bool GDPRConsent::isAnalyticsEnabledLastTime() {
  // A preference that was never stored reads as 0, so analytics count as off on a first run.
  return PlayerPrefs::GetInt(kAnalyticsEnabledLastTimeKey, 0) == 1;
}

void GDPRConsent::SetAnalyticsEnabledLastTime(bool enabled) {
  PlayerPrefs::SetInt(kAnalyticsEnabledLastTimeKey, enabled ? 1 : 0);
}

bool GDPRConsent::isInternetConnectionAvailable() {
  return Reachability::Current() != NetworkReachability::NotReachable;
}

void GDPRConsent::Awake() {
  // A second copy leaves before it renames itself or registers anything, so the first instance
  // stays in charge.
  if (_instance && _instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  // The plugin answers by object name, so the name must be this object's alone.
  gameObject()->name =
      gameObject()->name + "_" + std::to_string(static_cast<int32_t>(gameObject()->id().index));
  // The handlers are registered in Awake, before Start can send the request, so an answer finds
  // them in place. The texts must match the names the plugin sends.
  MessageRegistry::Register<GDPRConsent>("submitUserConsentAds", &GDPRConsent::submitUserConsentAds);
  MessageRegistry::Register<GDPRConsent>("submitUserConsentAnalytics",
                                         &GDPRConsent::submitUserConsentAnalytics);
  // The stored switch applies until the plugin's analytics answer replaces it.
  SetUsageAnalytics(isAnalyticsEnabledLastTime());
  // The copy serves only the blank test: an identifier with spaces among its characters is kept as
  // it was entered.
  std::string withoutSpaces = publisherID;
  std::erase(withoutSpaces, ' ');
  if (withoutSpaces.empty()) {
    Log::Warning("USE DEFAULT GDPR PULISHER ID");
    publisherID = PUBLISHER_ID_DEFAULT();
  }
}

void GDPRConsent::Start() { StartCoroutine(WaitThenGetConsent()); }

void GDPRConsent::OnDestroy() {
  // A removed second copy also comes through here, and without this test it would clear the
  // reference to the surviving instance.
  if (_instance.get() == this) _instance = nullptr;
}

Routine GDPRConsent::WaitThenGetConsent() {
  co_await WaitForSecondsRealtime(0.1f);
  _GetConsent();
}

void GDPRConsent::_GetConsent() {
  if (isInternetConnectionAvailable()) {
    LogLine("GDPRConsent: Get consent!");
    // The name is read after Awake has made it unique, so the plugin's answer is addressed to this
    // object.
    GetConsent(publisherID, gameObject()->name);
    return;
  }
  LogLine("GDPRConsent: No internet connection!");
  // The identifier and the name are read when the network appears, not when the wait begins.
  WaitInternetConnection([this] { GetConsent(publisherID, gameObject()->name); });
}

void GDPRConsent::WaitInternetConnection(std::function<void()> a) {
  StartCoroutine(_WaitInternetConnection(std::move(a)));
}

// The callable is taken by value so that the coroutine owns it across its waits; a reference could
// dangle after the first one.
Routine GDPRConsent::_WaitInternetConnection(std::function<void()> a) {
  LogLine("GDPRConsent: Start waiting for internet connection");
  // The test comes before the wait, so a network that is already there costs no delay. There is no
  // limit on the number of attempts.
  while (!isInternetConnectionAvailable()) {
    LogLine("GDPRConsent: Check internet connection...");
    co_await WaitForSeconds(5);
  }
  LogLine("GDPRConsent: Internet connection wait - OK!");
  a();
}

void GDPRConsent::GetConsent(const std::string& publisherId, const std::string& gameObjectName) {
  Log::Info("GDPRConsent [static]: called for publisherId:" + publisherId);
  getDefaultPlugin().getConsent(publisherId, gameObjectName);
}

GDPRConsent::Plugin& GDPRConsent::getDefaultPlugin() {
  // The static bridge can outlast the world it was made in, so a different serial forces a new
  // one.
  const uint64_t world = World::Current().serial();
  if (!DefaultPlugin || defaultPluginWorld_ != world) {
    NativePluginBridge* bridge = Bridge();
    // Throwing before anything is stored leaves the previous bridge and serial untouched, and the
    // next call tries again.
    if (!bridge || !bridge->HasCurrentActivity()) throw std::runtime_error("No parent activity specified");
    auto plugin = std::make_unique<Plugin>();
    plugin->isLog = true;
    if (bridge->HasClass(kPluginClass)) plugin->dunmoFacade = kPluginClass;
    DefaultPlugin = std::move(plugin);
    defaultPluginWorld_ = world;
  }
  return *DefaultPlugin;
}

void GDPRConsent::Plugin::getConsent(const std::string& publisherId, const std::string& gameObjectName) {
  if (isLog) Log::Info("GDPRConsent: static getConsent called for plugin. Name = " + gameObjectName);
  if (NativePluginBridge* bridge = Bridge())
    bridge->CallStatic(kPluginClass, kPluginMethod, {publisherId, gameObjectName});
}

void GDPRConsent::submitUserConsentAds(const std::string& value) {
  LogLine("GDPRConsent: submitUserConsentAds called with value:" + value);
  // This flag separates a refusal from no answer yet, since the consent value is false in both
  // cases. Both are stored before the events, so listeners can read them.
  isConsentAdsSet_ = true;
  isConsentAds_ = MeansConsent(value);
  onAdsConsent.Invoke(isConsentAds_);
  OnAdsConsent.Invoke(isConsentAds_);
}

void GDPRConsent::submitUserConsentAnalytics(const std::string& value) {
  LogLine("GDPRConsent: submitUserConsentAnalytics called with value:" + value);
  isConsentAnalyticsSet_ = true;
  isConsentAnalytics_ = MeansConsent(value);
  onAnalyticsConsent.Invoke(isConsentAnalytics_);
  OnAnalyticsConsent.Invoke(isConsentAnalytics_);
  // The engine's analytics switch only after both groups of listeners have run.
  SetUsageAnalytics(isConsentAnalytics_);
}

void GDPRConsent::LogLine(const std::string& line) const {
  if (isLog) Log::Info(line);
}

void GDPRConsent::SetUsageAnalytics(bool on) {
  // Both switches move together, and nothing happens when there is no usage analytics object.
  if (UsageAnalytics* usage = UsageAnalytics::Current()) {
    usage->enabled = on;
    usage->deviceStatsEnabled = on;
  }
}
