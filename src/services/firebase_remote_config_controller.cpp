/*
 * Brings the remote values into the game and tells listeners when they can be read. The
 * announcement of the services runs InitializeFirebase, which hands over the defaults and starts
 * the fetch; its completion is posted to the main thread, where FetchComplete decides between
 * fresh values, earlier ones and none. Both successful paths meet in OnDataLoaded, which sets the
 * flag, tests the triggers and raises onUpdated. The helpers at the top and the two parsers at the
 * end turn a value's text into numbers for GetValue.
 */
#include "services/firebase_remote_config_controller.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/utc_text.h"
#include "services/firebase_initializer.h"

namespace {

using TaskState = RemoteConfigService::TaskState;

/// The fixed date-time form of the log lines: "12/25/2026 07:38:00" (UTC).
std::string DateTimeText(RemoteConfigService::Clock::time_point when) { return UtcText(when, "%m/%d/%Y %H:%M:%S"); }

std::string_view Trimmed(std::string_view text) {
  // The cast matters: std::isspace is undefined for a negative char, which bytes outside ASCII can
  // be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

/// sign? (digits (. digits?)? | . digits) ((e|E) sign? digits)?
bool SpellsReal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // For "-1.5e+3" the sign is already gone, the mantissa is "1.5", whole is "1", fraction is "5"
  // and power becomes "3", so it passes. A lone "." fails because both parts are empty, and "1e"
  // fails because AllDigits refuses empty text.
  size_t exponent = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, exponent);
  size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (!whole.empty() && !AllDigits(whole)) return false;
  if (!fraction.empty() && !AllDigits(fraction)) return false;
  if (exponent == std::string_view::npos) return true;
  std::string_view power = text.substr(exponent + 1);
  if (!power.empty() && (power.front() == '+' || power.front() == '-')) power.remove_prefix(1);
  return AllDigits(power);
}

}  // namespace

void FirebaseRemoteConfigController::Start() {
  // Registers with a bare `this`, which is why OnDestroy has to take the listener off again.
  if (FirebaseInitializer* initializer = FirebaseInitializer::instance())
    announcementToken_ = initializer->onFirebaseInitialized.Add([this] { InitializeFirebase(); });
}

void FirebaseRemoteConfigController::OnDestroy() {
  // The initializer may outlive this controller; it must not call a freed one.
  if (FirebaseInitializer* initializer = FirebaseInitializer::current())
    initializer->onFirebaseInitialized.Remove(announcementToken_);
  SingletonMono::OnDestroy();
}

void FirebaseRemoteConfigController::InitializeFirebase() {
  Log("InitializeFirebase");
  for (const FirebaseRemoteDefaultData& data : defaultData) {
    Log("Add Def " + data.key + " " + data.value);
    AddDefault(data.key, data.value);
  }
  // try_emplace leaves existing keys alone, so a value from the scene or from an earlier
  // AddDefault call beats these built-in ones.
  defaults.try_emplace(KEY_REWARDED_COUNT, std::string("2"));
  defaults.try_emplace(KEY_SESSION_LEGTH_TO_INVOKE_BONUS, std::string("10"));
  defaults.try_emplace(KEY_IS_PART_OF_BONUS_EXPERIMENT, false);
  if (RemoteConfigService* service = Service()) service->SetDefaults(defaults);
  Log("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void FirebaseRemoteConfigController::AddDefault(const std::string& key, const std::string& value) {
  // A key that already has a default changes nothing, and the service is not called. Otherwise the
  // whole map is handed over again, not just the new entry.
  if (!defaults.try_emplace(key, value).second) return;
  if (RemoteConfigService* service = Service()) service->SetDefaults(defaults);
}

void FirebaseRemoteConfigController::FetchDataAsync() {
  Log("Fetching data...");
  RemoteConfigService* service = Service();
  if (!service) return;
  // The worker's callback gets the queue and the object's id, not the controller itself. The id is
  // resolved on the main thread, so a controller destroyed during the fetch is simply not found.
  std::shared_ptr<MainThreadQueue> queue = World::Current().mainThreadQueue();
  ObjectId self = id();
  service->FetchAsync(std::chrono::seconds(0), [queue, self](TaskState state) {
    // On the service's worker: hand the completion to the main thread.
    queue->Post([self, state] {
      if (auto* controller = dynamic_cast<FirebaseRemoteConfigController*>(Object::Resolve(self)))
        controller->FetchComplete(state);
    });
  });
}

void FirebaseRemoteConfigController::FetchComplete(TaskState state) {
  if (state == TaskState::Canceled)
    Log("Fetch canceled.");
  else if (state == TaskState::Faulted)
    Log("Fetch encountered an error.");
  else
    Log("Fetch completed successfully!");

  RemoteConfigService* service = Service();
  if (!service) return;
  const RemoteConfigService::ConfigInfo info = service->Info();
  // The task state above is only logged; what happens next depends on the service's own record of
  // the last fetch.
  switch (info.lastFetchStatus) {
    case RemoteConfigService::LastFetchStatus::Success:
      // Activation comes before the announcement, so that listeners and triggers read the new
      // values.
      service->ActivateFetched();
      ::Log::Info("Remote data loaded and ready (last fetch time " + DateTimeText(info.fetchTime) + ").");
      OnDataLoaded();
      break;
    case RemoteConfigService::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == RemoteConfigService::FetchFailureReason::Throttled)
        ::Log::Info("Fetch throttled until " + DateTimeText(info.throttledEndTime));
      else if (info.lastFetchFailureReason == RemoteConfigService::FetchFailureReason::Error)
        ::Log::Info("Fetch failed for unknown reason");
      UseCachedData(info);
      break;
    case RemoteConfigService::LastFetchStatus::Pending:
      ::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

void FirebaseRemoteConfigController::OnDataLoaded() {
  Log("Data loaded!");
  // Set before anything is called, so a listener that checks isUpdated already sees true. Triggers
  // fire ahead of the onUpdated listeners.
  _isUpdated.set(true);
  CallOnFetched();
  onUpdated.Invoke();
}

void FirebaseRemoteConfigController::UseCachedData(const RemoteConfigService::ConfigInfo& info) {
  // A default time point means that no fetch has ever succeeded. The flag test keeps a later
  // failed fetch from announcing values twice.
  if (_isUpdated.get() || info.fetchTime == RemoteConfigService::Clock::time_point{}) return;
  ::Log::Info("Remote data of an earlier fetch in use (last fetch time " + DateTimeText(info.fetchTime) + ").");
  OnDataLoaded();
}

void FirebaseRemoteConfigController::CallOnFetched() {
  Log("CallOnFetched");
  RemoteConfigService* service = Service();
  // The loop holds references into onUpdatedAct, so a trigger's action must not add or remove
  // entries.
  for (OnInitAction& trigger : onUpdatedAct) {
    std::string current;
    if (service) {
      for (const std::string& known : service->Keys()) {
        if (known == trigger.key) {
          current = service->GetValue(trigger.key).StringValue();
          break;
        }
      }
    }
    // Compares exact text: "1" does not match "1.0". A key the service does not list leaves
    // `current` empty.
    if (current == trigger.valueCheck) {
      Log("event " + trigger.key + " is triggered! Value OK!");
      trigger.action.Invoke();
    } else {
      Log("event " + trigger.key + " is NOT triggered! Value mismatch");
    }
  }
}

void FirebaseRemoteConfigController::DisplayData() {
  Log("Current Data:");
  RemoteConfigService* service = Service();
  const int64_t rewarded = service ? service->GetValue(KEY_REWARDED_COUNT).LongValue() : 0;
  Log(std::string(KEY_REWARDED_COUNT) + " : " + std::to_string(rewarded));
}

void FirebaseRemoteConfigController::Log(const std::string& msg) const {
  if (_isLog) ::Log::Info("### [FirebaseRemote]: " + msg);
}

void FirebaseRemoteConfigController::LogFromAnyInstance(const std::string& msg) {
  if (FirebaseRemoteConfigController* controller = _instance.get()) controller->Log(msg);
}

// Null when there is no world or the world has no such service; callers must test for it.
RemoteConfigService* FirebaseRemoteConfigController::Service() {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().GetSystem<RemoteConfigService>();
}

bool FirebaseRemoteConfigController::ParseInt32(const std::string& text, int32_t& out) {
  std::string_view digits = Trimmed(text);
  // from_chars accepts a leading "-" but not "+", so the plus is removed here. Requiring a digit
  // after it keeps "+-5" from passing as -5.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return false;
  }
  if (digits.empty()) return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  // The whole text must be used up: "12.5" stops at the point and fails. "2147483648" is out of
  // range and fails too.
  return error == std::errc() && end == digits.data() + digits.size();
}

bool FirebaseRemoteConfigController::ParseFloat(std::string text, float& out) {
  // A comma always counts as a decimal point: "1,234" reads as 1.234, and "1,234.5" becomes
  // "1.234.5" and is refused.
  for (char& c : text)
    if (c == ',') c = '.';
  std::string_view number = Trimmed(text);
  // Keeps out "inf" and "nan", which from_chars would accept, and guarantees that `number` is not
  // empty for front() below.
  if (!SpellsReal(number)) return false;
  if (number.front() == '+') number.remove_prefix(1);
  // from_chars reads the C locale whatever the device's language is.
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
  return error == std::errc() && end == number.data() + number.size();
}
