// DesktopRemoteConfigService's requests on the desktop: each runs on a worker
// thread, the fetch with the blocking GET. The browser's counterpart is
// web/desktop_remote_config_requests.cpp.

#include "platform/services/desktop/desktop_remote_config_service.h"

DesktopRemoteConfigService::~DesktopRemoteConfigService() {
  if (options_.cancel) options_.cancel();
  WaitForWorkers();
}

void DesktopRemoteConfigService::WaitForWorkers() {
  std::vector<std::thread> running;
  {
    std::lock_guard hold(workersLock_);
    running.swap(workers_);
  }
  for (std::thread& worker : running) worker.join();
}

void DesktopRemoteConfigService::StartWorker(std::function<void()> work) {
  std::lock_guard hold(workersLock_);
  workers_.emplace_back(std::move(work));
}

void DesktopRemoteConfigService::CheckAndFixDependenciesAsync(DependencyDone done) {
  // The desktop needs nothing beyond the game itself.
  StartWorker([done = std::move(done)] { done(DependencyStatus::Available); });
}

void DesktopRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) {
  StartWorker([this, cacheExpiration, done = std::move(done)] { Fetch(cacheExpiration, done); });
}

void DesktopRemoteConfigService::Fetch(std::chrono::seconds cacheExpiration, const TaskDone& done) {
  const Clock::time_point now = options_.now();
  if (!StartFetch(cacheExpiration, now, done)) return;
  if (!options_.get) {
    FailFetch(done);
    return;
  }
  FinishFetch(options_.get(options_.url), now, done);
}
