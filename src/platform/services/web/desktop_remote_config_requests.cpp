// DesktopRemoteConfigService's requests in the browser build: the page has
// one thread, so the dependency check answers from the main-thread queue and
// the fetch goes through the world's asynchronous HttpClient (the browser's
// fetch). Completions run on the main thread.

#include <memory>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/world.h"
#include "platform/services/desktop/desktop_remote_config_service.h"

DesktopRemoteConfigService::~DesktopRemoteConfigService() = default;

void DesktopRemoteConfigService::WaitForWorkers() {}

void DesktopRemoteConfigService::CheckAndFixDependenciesAsync(DependencyDone done) {
  // The page needs nothing beyond the game itself; answered in a later
  // drain, as a worker would, so the caller never sees it re-entrantly.
  World::Current().mainThreadQueue()->Post(
      [done = std::move(done)] { done(DependencyStatus::Available); });
}

void DesktopRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) {
  const Clock::time_point now = options_.now();
  if (!StartFetch(cacheExpiration, now, done)) return;
  HttpClient* http = World::Current().GetSystem<HttpClient>();
  if (!http) {
    FailFetch(done);
    return;
  }
  // The answer may come after this service is gone; it then changes nothing.
  std::weak_ptr<bool> alive = alive_;
  http->Get(options_.url, [this, alive, now, done = std::move(done)](const HttpResponse& response) {
    if (alive.expired()) return;
    FinishFetch(response, now, done);
  });
}
