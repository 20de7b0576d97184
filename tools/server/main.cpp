// cannonfall-server: the game's statistics server for local runs and tests.
// See stats_server.h for the endpoints and server_options.h for the command
// line. Prints "listening on HOST:PORT" once it takes requests; SIGINT or
// SIGTERM stops it.

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "admin_access.h"
#include "allow_list.h"
#include "dashboard_page.h"
#include "guarded_server.h"
#include "retention_sweeper.h"
#include "server_options.h"
#include "static_site.h"
#include "stats_server.h"
#include "stats_store.h"
#include "tls_context.h"

namespace {

int Fail(const std::string& message, int code) {
  std::cerr << "cannonfall-server: " << message << "\n";
  return code;
}

// Erases what is past the retention, hourly, until stopped.
class RetentionThread {
 public:
  RetentionThread(StatsStore& store, int days)
      : sweeper_(store, days, [] { return std::chrono::system_clock::now(); }), thread_([this] { Run(); }) {}
  ~RetentionThread() {
    {
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock guard(lock_);
    while (!stopping_) {
      guard.unlock();
      try {
        if (auto erased = sweeper_.SweepIfDue(); erased && erased->reports + erased->events > 0)
          std::cerr << "cannonfall-server: past the retention: erased " << erased->reports << " reports, "
                    << erased->events << " events\n";
      } catch (const std::exception& error) {
        std::cerr << "cannonfall-server: the retention sweep failed: " << error.what() << "\n";
      }
      guard.lock();
      wake_.wait_for(guard, std::chrono::minutes(1), [this] { return stopping_; });
    }
  }

  RetentionSweeper sweeper_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  try {
    options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "cannonfall-server: " << error.what() << "\n" << ServerOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << ServerOptions::Usage();
    return 0;
  }

  // The database holds every player's advertising id: whatever the server
  // makes (the database and its journal files) is for its owner alone.
  umask(077);

  AdminAccess admin;
  try {
    if (!options.adminTokenPath.empty()) admin = AdminAccess::FromTokenFile(options.adminTokenPath);
  } catch (const AdminTokenError& error) {
    return Fail(error.what(), 2);
  }

  AllowList allowList;
  std::unique_ptr<TlsContext> tls;
  try {
    if (!options.tlsCertPath.empty()) tls = std::make_unique<TlsContext>(options.tlsCertPath, options.tlsKeyPath);
    if (!options.allowListPath.empty()) allowList = AllowList::Load(options.allowListPath);
    StatsServer::RemoteValuesJson(
        options.remoteConfigPath);  // a bad file is reported now, not at the first fetch
  } catch (const std::exception& error) {
    return Fail(error.what(), 1);
  }

  // Signals are taken by one waiting thread, so every other thread (the
  // server's workers included) runs with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    std::unique_ptr<StatsStore> store = OpenStatsStore(options.databasePath);
    std::unique_ptr<RetentionThread> retention;
    if (options.retainDays > 0) retention = std::make_unique<RetentionThread>(*store, options.retainDays);
    StatsServer endpoints(*store, std::move(allowList), options.remoteConfigPath, std::move(admin));
    ConnectionLimits limits;
    limits.perClient = static_cast<size_t>(options.maxClientConnections);
    limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
    // Each kept connection holds a worker while it lasts, and a worker
    // mostly waits for the database: several per core.
    limits.workers = std::max(32u, 4 * std::thread::hardware_concurrency());
    GuardedServer server(limits, tls.get());
    // Answers leave at once (no waiting to fill a packet), and a connection
    // is kept for many requests.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100000);
    endpoints.Register(server);
    DashboardPage::Register(server);
    if (!options.sitePath.empty()) StaticSite(options.sitePath).Register(server);
    // Idle connections close soon, so a stop (SIGTERM) does not wait on them.
    server.set_keep_alive_timeout(1);
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      // An erasure's path is the advertising id it erases: not logged.
      const bool erasure = request.path.rfind("/games/players/", 0) == 0;
      // One write per line, so that the lines of workers never interleave.
      std::cerr << (request.method + " " + (erasure ? "/games/players/..." : request.path) + " " +
                    std::to_string(response.status) + "\n");
    });

    int port = server.Bind(options.host, options.port);
    // Most often another server holds the port (it is never shared).
    if (port < 0)
      return Fail("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                      std::strerror(errno),
                  1);
    std::cout << "listening on " << options.host << ":" << port << std::endl;

    std::atomic<bool> signalled{false}, listenEnded{false};
    std::thread stopper([&server, &signalled, &listenEnded, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      signalled = true;
      // A signal soon after the start may come before the server listens,
      // when stopping it would do nothing: it waits until it listens.
      while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      server.stop();
    });
    bool served = server.listen_after_bind();
    listenEnded = true;
    // Listening ended without a signal: wake the stopper so it can end too.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    return Fail(error.what(), 1);
  }
}
