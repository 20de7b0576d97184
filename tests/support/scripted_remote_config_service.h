#pragma once
// ScriptedRemoteConfigService: the remote configuration for tests. It
// records what the game asks and waits; the test answers each call, and
// every answer runs its completion on a worker thread of its own (joined
// before the answer returns), as the real service does.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/services/remote_config_service.h"
#include "platform/services/remote_config_tables.h"

class ScriptedRemoteConfigService : public RemoteConfigService {
 public:
  void CheckAndFixDependenciesAsync(DependencyDone done) override;
  void SetDefaults(const std::map<std::string, DefaultValue>& defaults) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) override;
  ConfigInfo Info() const override { return tables_.Info(); }
  bool ActivateFetched() override { return tables_.Activate().has_value(); }
  std::vector<std::string> Keys() const override { return tables_.Keys(); }
  bool HasKey(const std::string& key) const override { return tables_.HasKey(key); }
  RemoteConfigValue GetValue(const std::string& key) const override { return tables_.GetValue(key); }

  /// Answers the waiting dependency check (if any); false when none waited.
  bool AnswerDependencies(DependencyStatus status);
  /// Answers the waiting fetch with these remote values, fetched at `when`.
  bool AnswerFetch(std::map<std::string, std::string> values, Clock::time_point when = Clock::time_point{});
  /// Answers the waiting fetch with a failure of `reason`, the task ending as `state`.
  bool FailFetch(FetchFailureReason reason, TaskState state = TaskState::Faulted,
                 Clock::time_point throttledUntil = Clock::time_point{});

  int dependencyChecks() const { return dependencyChecks_; }
  int fetches() const { return static_cast<int>(fetchExpirations_.size()); }
  const std::vector<std::chrono::seconds>& fetchExpirations() const { return fetchExpirations_; }
  /// Every table of defaults handed over, in order.
  const std::vector<std::map<std::string, DefaultValue>>& defaultsHandedOver() const { return defaults_; }

 private:
  /// Runs `work` on a thread of its own and waits for it.
  static void OnWorker(const std::function<void()>& work);

  RemoteConfigTables tables_;
  DependencyDone dependencyDone_;
  TaskDone fetchDone_;
  int dependencyChecks_ = 0;
  std::vector<std::chrono::seconds> fetchExpirations_;
  std::vector<std::map<std::string, DefaultValue>> defaults_;
};
