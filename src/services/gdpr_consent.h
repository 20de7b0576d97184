#pragma once
// GDPRConsent: whether the user has agreed to personalised advertising and
// to analytics. Shortly after start-up it asks the native consent plugin
// (com.dunmo.unitypluginsharing.GDPRConsent, through the plugin bridge) for
// the answers, passing the publisher identifier and the name of its own
// scene object; the plugin answers later by message by name —
// "submitUserConsentAds" and "submitUserConsentAnalytics", each with a text
// that means consent when it is "true" in any letter case. Each answer is
// recorded, raised to the scene's and the code's listeners, and the
// analytics answer switches the engine's usage analytics.
//
// Without a network at start-up the request waits, testing every 5 seconds
// of game time. Keeps its own static instance (not a kit singleton): a
// second copy in a later scene removes its object. Main thread.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class GDPRConsent : public Behaviour<GDPRConsent> {
 public:
  /// The plugin's Java class and its static method.
  static constexpr const char* kPluginClass = "com.dunmo.unitypluginsharing.GDPRConsent";
  static constexpr const char* kPluginMethod = "GetUserConsent";
  /// Preference: analytics switch of the last run (1 = on).
  static constexpr const char* kAnalyticsEnabledLastTimeKey = "_isAnalyticsEnabledLastTime";
  /// The setting holding the default publisher identifier ("pub-" and 16 digits).
  static constexpr const char* kPublisherIdDefaultSetting = "consentPublisherIdDefault";

  /// The registered component, or null.
  static GDPRConsent* instance() { return _instance.get(); }
  static inline Ref<GDPRConsent> _instance;

  /// The default publisher identifier (a setting of the build).
  static std::string PUBLISHER_ID_DEFAULT();

  /// Scene settings.
  bool isLog = true;
  std::string publisherID;
  /// Scene-wired listeners, raised first.
  Event<bool> onAdsConsent;
  Event<bool> onAnalyticsConsent;
  /// Code listeners, raised after the scene's.
  Event<bool> OnAdsConsent;
  Event<bool> OnAnalyticsConsent;

  bool _isConsentAdsSet() const { return isConsentAdsSet_; }
  bool _isConsentAds() const { return isConsentAds_; }
  bool _isConsentAnalyticsSet() const { return isConsentAnalyticsSet_; }
  bool _isConsentAnalytics() const { return isConsentAnalytics_; }

  /// The last run's analytics switch (the preference above).
  static bool isAnalyticsEnabledLastTime();
  static void SetAnalyticsEnabledLastTime(bool enabled);
  /// The device reports some network (carrier or local); no request is made.
  static bool isInternetConnectionAvailable();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Runs `a` once the device reports a network (testing every 5 s of game time).
  void WaitInternetConnection(std::function<void()> a);
  /// Asks the plugin for consent on behalf of the object named `gameObjectName`.
  static void GetConsent(const std::string& publisherId, const std::string& gameObjectName);

  /// The plugin's two answers (called by name).
  void submitUserConsentAds(const std::string& value);
  void submitUserConsentAnalytics(const std::string& value);

  /// The bridge to the native plugin.
  class Plugin {
   public:
    bool isLog = true;
    /// The plugin's class, looked up when the bridge was made.
    std::string dunmoFacade;
    void getConsent(const std::string& publisherId, const std::string& gameObjectName);
  };
  /// The bridge, made on first use; fails with "No parent activity specified"
  /// when the application has no current activity.
  static Plugin& getDefaultPlugin();

 private:
  Routine WaitThenGetConsent();
  void _GetConsent();
  Routine _WaitInternetConnection(std::function<void()> a);
  void LogLine(const std::string& line) const;
  static void SetUsageAnalytics(bool on);

  bool isConsentAdsSet_ = false;
  bool isConsentAds_ = false;
  bool isConsentAnalyticsSet_ = false;
  bool isConsentAnalytics_ = false;

  /// The bridge object and the world it was made in (a new world makes a new one).
  static inline std::unique_ptr<Plugin> DefaultPlugin;
  static inline uint64_t defaultPluginWorld_ = 0;
};
