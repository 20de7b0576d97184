#pragma once
// The load of cannonfall-server-load: workers that each send the game's
// reports one after another for a fixed time (through HTTP on a kept-alive
// connection, or straight into a store), and clients that ask for the
// summary meanwhile. Every worker stops by itself when its time is up.

#include <string>
#include <vector>

#include "stats_store.h"

struct LoadResult {
  long long requests = 0;
  long long errors = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;  ///< of the requests that succeeded

  /// "requests: N, per second: R, p50 A ms, p99 B ms, errors: E"
  std::string Line() const;
};

/// The `index`-th report of worker `worker`: level-ups of a few players in
/// turn, with now and then the custom report of a social login.
ProgressReport GameReport(int worker, long long index);
/// The same report as the query of GET /games/progress.
std::string GameReportTarget(const ProgressReport& report);

struct HttpLoadResult {
  LoadResult writes;
  LoadResult summaries;
};

/// `concurrency` connections send reports to host:port for `seconds` while
/// `summaryClients` connections ask for /games/summary.
HttpLoadResult RunHttpLoad(const std::string& host, int port, int concurrency, int summaryClients, double seconds);
/// `concurrency` threads store reports straight into `store` for `seconds`.
LoadResult RunStoreLoad(StatsStore& store, int concurrency, double seconds);
/// Stores `count` reports into `store` on `concurrency` threads.
void Preload(StatsStore& store, long long count, int concurrency);
