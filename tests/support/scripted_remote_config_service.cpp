/*
 * Keeps the completion of each asynchronous call until the test answers it. There is one slot for
 * the dependency check and one for the fetch, so a newer request replaces one still waiting. An
 * answer empties its slot, updates the tables when it concerns a fetch, and then runs the
 * completion on a joined thread.
 */
#include "support/scripted_remote_config_service.h"

#include <thread>
#include <utility>

void ScriptedRemoteConfigService::OnWorker(const std::function<void()>& work) {
  std::thread worker(work);
  worker.join();
}

void ScriptedRemoteConfigService::CheckAndFixDependenciesAsync(DependencyDone done) {
  ++dependencyChecks_;
  dependencyDone_ = std::move(done);
}

void ScriptedRemoteConfigService::SetDefaults(const std::map<std::string, DefaultValue>& defaults) {
  defaults_.push_back(defaults);
  tables_.SetDefaults(defaults);
}

void ScriptedRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) {
  fetchExpirations_.push_back(cacheExpiration);
  fetchDone_ = std::move(done);
}

bool ScriptedRemoteConfigService::AnswerDependencies(DependencyStatus status) {
  if (!dependencyDone_) return false;
  // The slot is emptied before the completion runs, so a completion that asks again leaves its new
  // request waiting for the next answer.
  DependencyDone done = std::exchange(dependencyDone_, nullptr);
  OnWorker([&] { done(status); });
  return true;
}

bool ScriptedRemoteConfigService::AnswerFetch(std::map<std::string, std::string> values,
                                              Clock::time_point when) {
  if (!fetchDone_) return false;
  TaskDone done = std::exchange(fetchDone_, nullptr);
  // The tables change before the completion runs, so a completion that calls ActivateFetched
  // already finds these values.
  tables_.FetchSucceeded(std::move(values), when);
  OnWorker([&] { done(TaskState::Completed); });
  return true;
}

bool ScriptedRemoteConfigService::FailFetch(FetchFailureReason reason, TaskState state,
                                            Clock::time_point throttledUntil) {
  if (!fetchDone_) return false;
  TaskDone done = std::exchange(fetchDone_, nullptr);
  tables_.FetchFailed(reason, throttledUntil);
  OnWorker([&] { done(state); });
  return true;
}
