#pragma once
// ServerOptions: the command line of cannonfall-server.
//
//   cannonfall-server --port N --db FILE|postgresql://... [--host ADDRESS]
//                     [--remote-config FILE] [--allow-list FILE] [--site DIR]
//                     [--admin-token-file FILE] [--tls-cert FILE --tls-key FILE]
//                     [--max-client-connections N] [--request-timeout SECONDS]
//                     [--retain-days N]
//
// --port 0 lets the system pick a free port. The server listens on the
// loopback unless --host names another address.

#include <stdexcept>
#include <string>
#include <vector>

/// A command line that cannot be used; the message names the argument.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = -1;
  std::string databasePath;
  std::string remoteConfigPath;  ///< empty: no remote values
  std::string allowListPath;     ///< empty: no device is vouched for
  std::string sitePath;          ///< empty: no page served
  std::string adminTokenPath;    ///< empty: admin endpoints for the loopback only
  std::string tlsCertPath;       ///< with tlsKeyPath: https; both or neither
  std::string tlsKeyPath;
  int maxClientConnections = 16;  ///< connections one client address may hold
  int requestTimeoutSeconds = 10;  ///< a request must arrive whole within this
  int retainDays = 0;              ///< 0: reports and events are kept for good
  bool help = false;

  /// Reads the arguments after the program name. Throws UsageError.
  static ServerOptions Parse(const std::vector<std::string>& args);
  static const char* Usage();
};
