#pragma once
// LoadOptions: the command line of cannonfall-server-load.
//
//   cannonfall-server-load --url URL --concurrency C --seconds S [--summary-clients K]
//                          [--raw-db DB] [--preload N]
//
// --url is a server on this machine (http://127.0.0.1:PORT, localhost or
// [::1]): the benchmark sends load nowhere else. --raw-db also measures the
// same reports stored straight into a store (a SQLite file or a
// postgresql:// URI) without HTTP, the ceiling of that backend; --preload
// first stores N reports there. Either --url or --raw-db is needed.

#include <stdexcept>
#include <string>
#include <vector>

class LoadUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadOptions {
  static constexpr int kMaxConcurrency = 1024;
  static constexpr double kMaxSeconds = 600;

  std::string url;  ///< "http://HOST:PORT", empty: no run through HTTP
  std::string host;
  int port = 0;
  int concurrency = 0;
  double seconds = 0;
  int summaryClients = 0;
  std::string rawDb;  ///< empty: no raw ceiling
  long long preload = 0;
  bool help = false;

  /// Reads the arguments after the program name. Throws LoadUsageError.
  static LoadOptions Parse(const std::vector<std::string>& args);
  static const char* Usage();
};
