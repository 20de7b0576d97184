#pragma once
// RemoteConfigTables: the defaults, the fetched values, the activated
// values and the fetch information of a remote configuration backend,
// behind one lock, so the main thread can read while a worker fetches.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/remote_config_service.h"

class RemoteConfigTables {
 public:
  using Values = std::map<std::string, std::string>;

  void SetDefaults(const std::map<std::string, RemoteConfigService::DefaultValue>& defaults);
  /// Records a successful fetch of `values` at `when`; they wait for Activate.
  void FetchSucceeded(Values values, RemoteConfigService::Clock::time_point when);
  /// Records a failed fetch.
  void FetchFailed(RemoteConfigService::FetchFailureReason reason,
                   RemoteConfigService::Clock::time_point throttledUntil = {});
  /// Makes the fetched values active; returns them, or nothing when none were waiting.
  std::optional<Values> Activate();
  /// Sets the active values without a fetch (values cached by an earlier run).
  void Restore(Values values, RemoteConfigService::Clock::time_point fetchTime);

  RemoteConfigService::ConfigInfo Info() const;
  std::vector<std::string> Keys() const;
  bool HasKey(const std::string& key) const;
  RemoteConfigValue GetValue(const std::string& key) const;

 private:
  mutable std::mutex lock_;
  Values defaults_;
  std::optional<Values> fetched_;
  Values active_;
  RemoteConfigService::ConfigInfo info_;
};
