// cannonfall-server-load: the statistics server's load benchmark. Sends the
// game's reports to a server on this machine for a bounded time and prints
//   requests: N, per second: R, p50 A ms, p99 B ms, errors: E
// With --raw-db, first the same reports stored straight into that store,
// the ceiling of its backend, on a line of its own ("raw ceiling: ...");
// with --summary-clients, the summaries' own line ("summaries: ...").

#include <iostream>

#include "load_generator.h"
#include "load_options.h"

int main(int argc, char** argv) {
  LoadOptions options;
  try {
    options = LoadOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const LoadUsageError& error) {
    std::cerr << "cannonfall-server-load: " << error.what() << "\n" << LoadOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << LoadOptions::Usage();
    return 0;
  }
  try {
    if (!options.rawDb.empty()) {
      std::unique_ptr<StatsStore> store = OpenStatsStore(options.rawDb);
      if (options.preload > 0) {
        Preload(*store, options.preload, options.concurrency);
        std::cout << "preloaded: " << options.preload << " reports" << std::endl;
      }
      std::cout << "raw ceiling: " << RunStoreLoad(*store, options.concurrency, options.seconds).Line() << std::endl;
    }
    if (!options.url.empty()) {
      HttpLoadResult result =
          RunHttpLoad(options.host, options.port, options.concurrency, options.summaryClients, options.seconds);
      std::cout << result.writes.Line() << std::endl;
      if (options.summaryClients > 0) std::cout << "summaries: " << result.summaries.Line() << std::endl;
      if (result.writes.requests == 0 || result.writes.errors == result.writes.requests) {
        std::cerr << "cannonfall-server-load: no report was stored by " << options.url << "\n";
        return 1;
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "cannonfall-server-load: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
