// cannonfall-server: the game's statistics server for local runs and tests.
// See stats_server.h for the endpoints and server_options.h for the command
// line. Prints "listening on HOST:PORT" once it takes requests; SIGINT or
// SIGTERM stops it.

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "admin_access.h"
#include "allow_list.h"
#include "dashboard_page.h"
#include "guarded_server.h"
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
    StatsStore store(options.databasePath);
    StatsServer endpoints(store, std::move(allowList), options.remoteConfigPath, std::move(admin));
    ConnectionLimits limits;
    limits.perClient = static_cast<size_t>(options.maxClientConnections);
    limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
    GuardedServer server(limits, tls.get());
    endpoints.Register(server);
    DashboardPage::Register(server);
    if (!options.sitePath.empty()) StaticSite(options.sitePath).Register(server);
    // Idle connections close soon, so a stop (SIGTERM) does not wait on them.
    server.set_keep_alive_timeout(1);
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      std::cerr << request.method << " " << request.path << " " << response.status << "\n";
    });

    int port = server.Bind(options.host, options.port);
    // Most often another server holds the port (it is never shared).
    if (port < 0)
      return Fail("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                      std::strerror(errno),
                  1);
    std::cout << "listening on " << options.host << ":" << port << std::endl;

    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &signalled, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      signalled = true;
      server.stop();
    });
    bool served = server.listen_after_bind();
    // Listening ended without a signal: wake the stopper so it can end too.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    return Fail(error.what(), 1);
  }
}
