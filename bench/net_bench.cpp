// What the network layer costs a frame: the curl client's BeginFrame with
// requests waiting on a server that does not answer, and percent-encoding a
// report's value.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "allocation_counter.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/url.h"
#include "support/loopback_listener.h"

namespace {

// Takes connections on the loopback and never answers them.
int SilentPort(int& fd) {
  int port = 0;
  fd = ListenOnLoopback(256, port);
  return port;
}

void BM_BeginFrameWithRequestsInFlight(benchmark::State& state) {
  int fd = -1;
  std::string url = "http://127.0.0.1:" + std::to_string(SilentPort(fd)) + "/games/progress?game_id=a&gaid=b";
  HttpOptions options;
  options.totalTimeoutMs = 600000;  // nothing ends while we measure
  CurlHttpClient http(options);
  for (int i = 0; i < state.range(0); ++i) http.Get(url, [](const HttpResponse&) {});
  for (int i = 0; i < 20; ++i) http.BeginFrame();  // connected and waiting
  long long before = AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    http.BeginFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
  close(fd);
}
BENCHMARK(BM_BeginFrameWithRequestsInFlight)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_PercentEncodeAValue(benchmark::State& state) {
  std::string value = "fb login & more = " + std::string(80, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(PercentEncode(value));
}
BENCHMARK(BM_PercentEncodeAValue);

}  // namespace

BENCHMARK_MAIN();
