#pragma once
// FirebaseRemoteConfigController: the game's remote values. Once the remote
// services are announced it registers the defaults, fetches and activates
// the remote values once per run, tests the scene's value triggers and
// raises onUpdated. Anyone reads a value with GetValue<T>(key, default).
//
//   float delay = FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f);
//   auto* remote = FirebaseRemoteConfigController::instance();
//   if (remote->isUpdated()) Read(); else remote->onUpdated.Add([] { Read(); });
//
// The service completes its fetch on a worker thread; the completion is
// handed to the main thread through the engine's main-thread queue before
// anything else happens, so onUpdated's listeners and the triggers run on
// the main thread. isUpdated is atomic and may be read from any thread.
//
// A fetch that fails (no network, throttled, an error) while the service
// still holds values fetched by an earlier run makes those the run's values:
// isUpdated is set and onUpdated raised once for them, as for a fetch, so
// the listeners that wait for the event get what GetValue already answers.
//
// Conversions of GetValue, by the type asked for, in this order:
//   std::string (or std::optional<std::string>) — the text;
//   int64_t — the service's integer reading; double — its real reading;
//   bool — its boolean reading;
//   int32_t — the text as a decimal integer (white space around it and a
//     sign allowed, no decimal point), 0 when it does not parse;
//   float — the text with every "," read as ".", as a number in any
//     language setting (sign, decimal point, exponent), 0 when it does not parse;
//   RemoteConfigValue::Source — where the value came from; any other type
//     fails with WexaKit::InvalidCastError.
// A key the service does not list gives the default; a listed key whose
// text does not parse gives 0, not the default.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/invalid_cast_error.h"
#include "kit/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/world.h"
#include "platform/services/remote_config_service.h"
#include "services/atomic_flag.h"

class FirebaseRemoteConfigController : public WexaKit::SingletonMono<FirebaseRemoteConfigController> {
 public:
  /// An extra default set in the scene.
  struct FirebaseRemoteDefaultData {
    std::string key;
    std::string value;
  };
  /// A trigger set in the scene: `action` fires after a fetch when the key's text equals `valueCheck`.
  struct OnInitAction {
    std::string key;
    std::string valueCheck;
    Event<> action;
  };

  static constexpr const char* KEY_REWARDED_COUNT = "rewarded_count_1";
  static constexpr const char* KEY_SESSION_LEGTH_TO_INVOKE_BONUS = "sessionLenghtToInvokeBonusMessage";
  static constexpr const char* KEY_IS_PART_OF_BONUS_EXPERIMENT = "isPartOfBonusExperiment";

  /// Raised after each successful fetch and activation. A listener added
  /// after it was raised is not called: read isUpdated first.
  Event<> onUpdated;
  /// Scene data: extra defaults, registered in order at initialisation.
  std::vector<FirebaseRemoteDefaultData> defaultData;
  /// Scene data: triggers tested after each successful fetch.
  std::vector<OnInitAction> onUpdatedAct;
  /// The defaults handed to the service; the first value for a key wins.
  std::map<std::string, RemoteConfigService::DefaultValue> defaults;
  /// Scene setting: this controller's own log lines.
  bool _isLog = false;

  /// A fetch has succeeded and its values are active.
  bool isUpdated() const { return _isUpdated.get(); }
  /// The registered controller, without making one when there is none.
  static FirebaseRemoteConfigController* current() { return _instance.get(); }

  void Start() override;
  void OnDestroy() override;

  /// Runs when the remote services are announced: defaults, then the fetch.
  void InitializeFirebase();
  /// Registers a default for a key that has none yet.
  void AddDefault(const std::string& key, const std::string& value);
  /// Starts a fetch that always asks the server.
  void FetchDataAsync();
  /// Diagnostic: writes the current value of "rewarded_count_1".
  void DisplayData();

  /// The value of `key` as a T (see the conversions above), `defValue` when
  /// the service does not list the key. Main thread.
  template <class T>
  static T GetValue(const std::string& key, T defValue);

 private:
  void Log(const std::string& msg) const;
  static void LogFromAnyInstance(const std::string& msg);
  /// The fetch's completion step, on the main thread.
  void FetchComplete(RemoteConfigService::TaskState state);
  void OnDataLoaded();
  /// After a failed fetch: the values of an earlier run's fetch, if the
  /// service has some and no values were announced yet this run.
  void UseCachedData(const RemoteConfigService::ConfigInfo& info);
  void CallOnFetched();
  static RemoteConfigService* Service();
  static bool ParseInt32(const std::string& text, int32_t& out);
  static bool ParseFloat(std::string text, float& out);

  AtomicFlag _isUpdated;
  EventToken announcementToken_ = 0;
};

template <class T>
T FirebaseRemoteConfigController::GetValue(const std::string& key, T defValue) {
  // The line is only made when it is logged: values are read during play.
  if (FirebaseRemoteConfigController* controller = _instance.get(); controller && controller->_isLog)
    controller->Log("### getvalue " + key);
  RemoteConfigService* service = Service();
  if (!service || !service->HasKey(key)) return defValue;
  const RemoteConfigValue value = service->GetValue(key);
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
    return T(value.StringValue());
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return value.LongValue();
  } else if constexpr (std::is_same_v<T, double>) {
    return value.DoubleValue();
  } else if constexpr (std::is_same_v<T, bool>) {
    return value.BooleanValue();
  } else if constexpr (std::is_same_v<T, int32_t>) {
    int32_t parsed = 0;
    return ParseInt32(value.StringValue(), parsed) ? parsed : 0;
  } else if constexpr (std::is_same_v<T, float>) {
    float parsed = 0;
    return ParseFloat(value.StringValue(), parsed) ? parsed : 0.0f;
  } else if constexpr (std::is_same_v<T, RemoteConfigValue::Source>) {
    return value.source();
  } else {
    throw WexaKit::InvalidCastError("Remote value '" + key + "' cannot be read as the type asked for");
  }
}
