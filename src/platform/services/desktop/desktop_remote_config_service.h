#pragma once
// DesktopRemoteConfigService: the remote configuration on the desktop. A
// fetch asks the configured address (the statistics server's
// "/remote-config") on a worker thread for a JSON object of key to text
// value (numbers and booleans are taken as their text). Activated values
// are cached in a file in the data directory, so a start without a network
// reads the last fetched values (reported as remote ones) until a fetch
// succeeds. Fetches closer together than the minimum fetch interval fail as
// throttled; the interval counts from the cached fetch time too, so it holds
// across restarts. Completions run on the worker thread, as the interface says;
// the destructor first cancels the requests in flight (`cancel`), then waits
// for the workers, so quitting never waits on a server that does not answer.
// In the browser build there are no workers: the fetch goes through the
// world's HttpClient and completes on the main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/remote_config_tables.h"

class DesktopRemoteConfigService : public RemoteConfigService {
 public:
  /// A blocking GET, called on a worker thread.
  using BlockingGet = std::function<HttpResponse(const std::string& url)>;

  struct Options {
    /// Where the values come from; empty: every fetch fails.
    std::string url;
    /// The cache file; empty: nothing is cached.
    std::string cachePath;
    std::chrono::seconds minimumFetchInterval{0};
    BlockingGet get;
    /// Ends the GETs of `get` in flight at once (any thread); they then
    /// answer the error "cancelled" and the fetch ends as cancelled.
    std::function<void()> cancel;
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
  };

  explicit DesktopRemoteConfigService(Options options);
  ~DesktopRemoteConfigService() override;

  void CheckAndFixDependenciesAsync(DependencyDone done) override;
  void SetDefaults(const std::map<std::string, DefaultValue>& defaults) override {
    tables_.SetDefaults(defaults);
  }
  void FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) override;
  ConfigInfo Info() const override { return tables_.Info(); }
  bool ActivateFetched() override;
  std::vector<std::string> Keys() const override { return tables_.Keys(); }
  bool HasKey(const std::string& key) const override { return tables_.HasKey(key); }
  RemoteConfigValue GetValue(const std::string& key) const override { return tables_.GetValue(key); }

  /// Waits for every worker started so far (tests).
  void WaitForWorkers();

 private:
  void Fetch(std::chrono::seconds cacheExpiration, const TaskDone& done);
  /// Answers a fetch the cache or the throttle settle, or one with nowhere
  /// to ask; true when a request is to go out.
  bool StartFetch(std::chrono::seconds cacheExpiration, Clock::time_point now, const TaskDone& done);
  /// Takes the answer to the request StartFetch let out at `now`.
  void FinishFetch(const HttpResponse& response, Clock::time_point now, const TaskDone& done);
  void FailFetch(const TaskDone& done);
  void LoadCache();
  void SaveCache(const RemoteConfigTables::Values& values, Clock::time_point fetchTime);
  void StartWorker(std::function<void()> work);

  Options options_;
  RemoteConfigTables tables_;
  std::mutex fetchLock_;
  Clock::time_point lastAttempt_{};
  bool attempted_ = false;
  Clock::time_point lastSuccess_{};
  bool succeeded_ = false;
  std::mutex workersLock_;
  std::vector<std::thread> workers_;
  /// Answers that come after the service is gone see it expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
