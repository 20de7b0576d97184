/*
 * Makes synthetic reports and measures how fast a server or a store takes them. RunWorkers is the
 * shared engine: it starts the threads, has each build its own step, and merges their counts after
 * joining them. RunHttpLoad and RunStoreLoad differ only in the steps they hand it, while Preload
 * stores a fixed number of reports untimed. GameReport derives a report from worker and index
 * alone, so equal arguments give equal reports.
 */
#include "load_generator.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "utc_timestamp.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes its own copy because nth_element reorders the values. With 10 values, fraction 0.50 picks
// index 5, the sixth smallest, and 0.99 picks index 9, the largest; the min keeps a fraction of 1
// inside the vector.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  std::nth_element(values.begin(), values.begin() + index, values.end());
  return values[index];
}

// Runs `count` workers, each calling `step` (which answers whether it
// succeeded) until `seconds` have passed; gathers their counts.
LoadResult RunWorkers(int count, double seconds, const std::function<std::function<bool(long long)>(int)>& makeStep) {
  // Sized before the threads start and never resized, so each worker can write its own element
  // without a lock; the elements are read only after the joins.
  std::vector<LoadResult> results(count);
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int worker = 0; worker < count; ++worker)
    threads.emplace_back([&, worker] {
      // Made on the worker's own thread, so whatever the step captures, such as an HTTP client,
      // belongs to that worker.
      std::function<bool(long long)> step = makeStep(worker);
      LoadResult& mine = results[worker];
      // The time is checked only between steps: one begun just before the end still runs to
      // completion and is counted.
      for (long long i = 0; Clock::now() < end; ++i) {
        const auto before = Clock::now();
        const bool ok = step(i);
        ++mine.requests;
        if (ok)
          mine.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        else
          ++mine.errors;
      }
    });
  for (std::thread& thread : threads) thread.join();
  LoadResult total;
  // Measured after the joins, so the rate also covers the time that last steps ran past the end.
  total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (LoadResult& result : results) {
    total.requests += result.requests;
    total.errors += result.errors;
    total.latenciesMs.insert(total.latenciesMs.end(), result.latenciesMs.begin(), result.latenciesMs.end());
  }
  return total;
}

std::unique_ptr<httplib::Client> Connect(const std::string& host, int port) {
  auto client = std::make_unique<httplib::Client>(host, port);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(5);
  client->set_read_timeout(10);
  return client;
}

}  // namespace

std::string LoadResult::Line() const {
  char text[160];
  // The rate counts failed requests too, while the percentiles cover successful ones only and
  // print 0 when there were none.
  std::snprintf(text, sizeof text, "requests: %lld, per second: %.0f, p50 %.2f ms, p99 %.2f ms, errors: %lld",
                requests, seconds > 0 ? requests / seconds : 0.0, Percentile(latenciesMs, 0.50),
                Percentile(latenciesMs, 0.99), errors);
  return text;
}

ProgressReport GameReport(int worker, long long index) {
  ProgressReport report;
  report.gameId = "com.cannonfall.game";
  // Each player climbs 40 levels, then the next player of this worker starts.
  report.advertisingId = "load-" + std::to_string(worker) + "-" + std::to_string(index / 41);
  // Indexes 0 to 39 give scores 1 to 40 and index 40 gives the login; index 41 divides to 1, which
  // starts the next player at score 1 again.
  if (index % 41 == 40) {
    report.pairs = {{"type", "fb_login"}, {"is_new_record", "True"}};
  } else {
    report.score = index % 41 + 1;
    report.pairs = {{"score", std::to_string(*report.score)}, {"is_new_record", "True"}};
  }
  return report;
}

// Names and values are joined without percent-encoding, so they must already be fit for a query,
// as those from GameReport are.
std::string GameReportTarget(const ProgressReport& report) {
  std::string target = "/games/progress?game_id=" + report.gameId + "&gaid=" + report.advertisingId;
  for (const auto& [name, value] : report.pairs) target += "&" + name + "=" + value;
  return target;
}

HttpLoadResult RunHttpLoad(const std::string& host, int port, int concurrency, int summaryClients, double seconds) {
  HttpLoadResult result;
  // Runs beside the writes below. The two runs fill different members of result, and the join
  // before the return makes both complete.
  std::thread summaries;
  if (summaryClients > 0)
    summaries = std::thread([&] {
      result.summaries = RunWorkers(summaryClients, seconds, [&](int) {
        // Shared rather than unique because std::function needs a callable that can be copied.
        std::shared_ptr<httplib::Client> client = Connect(host, port);
        return [client](long long) {
          auto answer = client->Get("/games/summary");
          return answer && answer->status == 200;
        };
      });
    });
  result.writes = RunWorkers(concurrency, seconds, [&](int worker) {
    std::shared_ptr<httplib::Client> client = Connect(host, port);
    return [client, worker](long long i) {
      auto answer = client->Get(GameReportTarget(GameReport(worker, i)));
      return answer && answer->status == 200;
    };
  });
  if (summaries.joinable()) summaries.join();
  return result;
}

LoadResult RunStoreLoad(StatsStore& store, int concurrency, double seconds) {
  // Other workers than the HTTP run's, so the players are new ones.
  return RunWorkers(concurrency, seconds, [&store](int worker) {
    return [&store, worker](long long i) {
      try {
        store.AddReport(GameReport(worker + 100000, i), UtcTimestamp(std::chrono::system_clock::now()));
        return true;
      } catch (const StoreError&) {
        return false;
      }
    };
  });
}

void Preload(StatsStore& store, long long count, int concurrency) {
  std::atomic<long long> next{0};
  std::vector<std::thread> threads;
  for (int worker = 0; worker < concurrency; ++worker)
    threads.emplace_back([&, worker] {
      // The counter is shared, so the threads together store exactly count reports: with count 3,
      // tickets 0, 1 and 2 store and later ones end their thread. The separate i keeps each
      // worker's players climbing without gaps.
      for (long long i = 0; next++ < count; ++i)
        store.AddReport(GameReport(worker + 200000, i), UtcTimestamp(std::chrono::system_clock::now()));
    });
  for (std::thread& thread : threads) thread.join();
}
