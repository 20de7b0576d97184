/*
 * Holds three tables under one mutex: defaults, fetched values awaiting activation, and active
 * remote values. A successful fetch fills only the waiting table, so readings don't change until
 * Activate moves it into the active one. Lookups try the active table first, then the defaults.
 */
#include "platform/services/remote_config_tables.h"

#include <algorithm>

void RemoteConfigTables::SetDefaults(
    const std::map<std::string, RemoteConfigService::DefaultValue>& defaults) {
  // Converted before the lock is taken, so readers wait only for the move.
  Values texts;
  for (const auto& [key, value] : defaults) {
    if (const bool* flag = std::get_if<bool>(&value))
      texts[key] = *flag ? "true" : "false";
    else
      texts[key] = std::get<std::string>(value);
  }
  std::lock_guard hold(lock_);
  defaults_ = std::move(texts);
}

void RemoteConfigTables::FetchSucceeded(Values values, RemoteConfigService::Clock::time_point when) {
  std::lock_guard hold(lock_);
  // Replaces a set still waiting to be activated; the two are not merged.
  fetched_ = std::move(values);
  info_.lastFetchStatus = RemoteConfigService::LastFetchStatus::Success;
  info_.fetchTime = when;
}

void RemoteConfigTables::FetchFailed(RemoteConfigService::FetchFailureReason reason,
                                     RemoteConfigService::Clock::time_point throttledUntil) {
  std::lock_guard hold(lock_);
  // A failure leaves all three tables as they were, so a set fetched earlier can still be
  // activated.
  info_.lastFetchStatus = RemoteConfigService::LastFetchStatus::Failure;
  info_.lastFetchFailureReason = reason;
  if (reason == RemoteConfigService::FetchFailureReason::Throttled) info_.throttledEndTime = throttledUntil;
}

std::optional<RemoteConfigTables::Values> RemoteConfigTables::Activate() {
  std::lock_guard hold(lock_);
  if (!fetched_) return std::nullopt;
  active_ = std::move(*fetched_);
  // Moving from the optional's value leaves it engaged; without the reset the next call would
  // activate a moved-from table.
  fetched_.reset();
  return active_;
}

void RemoteConfigTables::Restore(Values values, RemoteConfigService::Clock::time_point fetchTime) {
  std::lock_guard hold(lock_);
  // Goes straight to the active table, so no Activate is needed, and lastFetchStatus stays as it
  // was.
  active_ = std::move(values);
  info_.fetchTime = fetchTime;
}

RemoteConfigService::ConfigInfo RemoteConfigTables::Info() const {
  std::lock_guard hold(lock_);
  return info_;
}

bool RemoteConfigTables::HasKey(const std::string& key) const {
  std::lock_guard hold(lock_);
  return defaults_.contains(key) || active_.contains(key);
}

std::vector<std::string> RemoteConfigTables::Keys() const {
  std::lock_guard hold(lock_);
  std::vector<std::string> keys;
  for (const auto& entry : defaults_) keys.push_back(entry.first);
  // A key in both tables is listed once: defaults a, b and active b, c give a, b, c.
  for (const auto& entry : active_)
    if (!defaults_.contains(entry.first)) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

RemoteConfigValue RemoteConfigTables::GetValue(const std::string& key) const {
  std::lock_guard hold(lock_);
  if (auto remote = active_.find(key); remote != active_.end())
    return RemoteConfigValue(remote->second, RemoteConfigValue::Source::Remote);
  if (auto fallback = defaults_.find(key); fallback != defaults_.end())
    return RemoteConfigValue(fallback->second, RemoteConfigValue::Source::Default);
  return RemoteConfigValue({}, RemoteConfigValue::Source::Static);
}
