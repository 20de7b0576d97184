#include "platform/services/desktop/desktop_remote_config_service.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"

namespace {

/// The JSON object of key to text value, or nothing when the body is not one.
std::optional<RemoteConfigTables::Values> ReadValues(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  RemoteConfigTables::Values values;
  for (const auto& [key, value] : object.items()) {
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_boolean())
      values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number())
      values[key] = value.dump();
    else
      return std::nullopt;
  }
  return values;
}

}  // namespace

DesktopRemoteConfigService::DesktopRemoteConfigService(Options options) : options_(std::move(options)) {
  LoadCache();
}

bool DesktopRemoteConfigService::StartFetch(std::chrono::seconds cacheExpiration, Clock::time_point now,
                                            const TaskDone& done) {
  {
    std::lock_guard hold(fetchLock_);
    if (succeeded_ && cacheExpiration.count() > 0 && now < lastSuccess_ + cacheExpiration) {
      done(TaskState::Completed);  // the values fetched last are fresh enough
      return false;
    }
    if (attempted_ && now < lastAttempt_ + options_.minimumFetchInterval) {
      tables_.FetchFailed(FetchFailureReason::Throttled, lastAttempt_ + options_.minimumFetchInterval);
      done(TaskState::Faulted);
      return false;
    }
    attempted_ = true;
    lastAttempt_ = now;
  }
  if (options_.url.empty()) {
    FailFetch(done);
    return false;
  }
  return true;
}

void DesktopRemoteConfigService::FailFetch(const TaskDone& done) {
  tables_.FetchFailed(FetchFailureReason::Error);
  done(TaskState::Faulted);
}

void DesktopRemoteConfigService::FinishFetch(const HttpResponse& response, Clock::time_point now,
                                             const TaskDone& done) {
  if (response.status == 0 && response.error == "cancelled") {
    tables_.FetchFailed(FetchFailureReason::Error);
    done(TaskState::Canceled);  // the game is quitting: nothing to report
    return;
  }
  std::optional<RemoteConfigTables::Values> values;
  if (response.ok())
    values = ReadValues(nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false));
  if (!values) {
    Log::Warning(response.ok() ? "Remote configuration: the answer is not an object of texts"
                               : "Remote configuration: no answer (" +
                                     (response.error.empty() ? "HTTP " + std::to_string(response.status)
                                                             : response.error) +
                                     ")");
    FailFetch(done);
    return;
  }
  {
    std::lock_guard hold(fetchLock_);
    succeeded_ = true;
    lastSuccess_ = now;
  }
  tables_.FetchSucceeded(std::move(*values), now);
  done(TaskState::Completed);
}

bool DesktopRemoteConfigService::ActivateFetched() {
  std::optional<RemoteConfigTables::Values> active = tables_.Activate();
  if (!active) return false;
  SaveCache(*active, tables_.Info().fetchTime);
  return true;
}

void DesktopRemoteConfigService::LoadCache() {
  if (options_.cachePath.empty()) return;
  std::ifstream in(options_.cachePath, std::ios::binary);
  if (!in) return;
  // Read whole, then parsed: the parser reading the stream itself takes it a
  // character at a time, which showed at start-up.
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json cache = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  std::optional<RemoteConfigTables::Values> values;
  if (cache.is_object() && cache.contains("values")) values = ReadValues(cache["values"]);
  if (!values || !cache.contains("fetchTime") || !cache["fetchTime"].is_number_integer()) {
    Log::Warning("Remote configuration: the cache " + options_.cachePath + " is unreadable and is ignored");
    return;
  }
  const Clock::time_point fetchTime(std::chrono::seconds(cache["fetchTime"].get<int64_t>()));
  tables_.Restore(std::move(*values), fetchTime);
  // The minimum interval counts from the cached fetch, so a restart does not
  // ask the server again before it has passed. A time ahead of the clock
  // (the clock was set back) would throttle for as long: it is not taken.
  if (fetchTime <= options_.now()) {
    std::lock_guard hold(fetchLock_);
    attempted_ = true;
    lastAttempt_ = fetchTime;
  }
}

void DesktopRemoteConfigService::SaveCache(const RemoteConfigTables::Values& values,
                                           Clock::time_point fetchTime) {
  if (options_.cachePath.empty()) return;
  nlohmann::json cache;
  cache["fetchTime"] = std::chrono::duration_cast<std::chrono::seconds>(fetchTime.time_since_epoch()).count();
  cache["values"] = values;
  // Written beside and renamed over, so a crash leaves the old cache or the new one.
  std::string error;
  const std::string text = cache.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!OwnerOnlyFile::Replace(options_.cachePath, text, error))
    Log::Warning("Remote configuration: the cache " + options_.cachePath + " could not be written (" + error + ")");
}
