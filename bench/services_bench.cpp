// What the game-side services cost on the main thread: one analytics event
// written as a JSON line (with and without the file), one typed remote
// value read through the controller, and one statistics report from the
// level-up call to the request handed to the HTTP client.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "support/scripted_http_client.h"
#include "platform/services/analytics_event_log.h"
#include "support/scripted_advertising_id_service.h"
#include "support/scripted_remote_config_service.h"
#include "services/firebase_initializer.h"
#include "services/firebase_remote_config_controller.h"
#include "services/network_stats_sender.h"

namespace {

// The argument picks the variant: 0 leaves the directory option unset, 1 points it at the
// temporary directory.
void BM_AnalyticsEventToJsonLine(benchmark::State& state) {
  const bool toFile = state.range(0) != 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cannonfall-services-bench";
  // Leftovers of an interrupted run would otherwise be there when the log opens.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  World world;
  AnalyticsEventLog::Options options;
  if (toFile) options.directory = dir.string();
  // 64 MiB, far more than one event line, so that reaching the limit is rare within the timing.
  options.rotateBytes = 64 * 1024 * 1024;
  AnalyticsEventLog log(options);
  const std::vector<AnalyticsParameter> parameters = {
      {"item_id", int64_t{0}}, {"game_id", "com.cannonfall.game"}, {"score", "42"}};
  for (auto _ : state) log.Append("game", "level_complete", parameters);
  state.SetLabel(toFile ? "to the file" : "no file");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEventToJsonLine)->Arg(0)->Arg(1);

void BM_RemoteValueRead(benchmark::State& state) {
  World world;
  auto& remote = world.AddSystem<ScriptedRemoteConfigService>();
  // The switch is static and all benchmarks share one process, so it is turned back on at the end.
  Log::SetStderrEnabled(false);
  FirebaseInitializer::instance();
  FirebaseRemoteConfigController::instance();
  world.RunFrames(3);
  // The dependency answer comes before the fetch answer, with a frame after each so that the
  // controller can act on it before the timed reads.
  remote.AnswerDependencies(RemoteConfigService::DependencyStatus::Available);
  world.Frame();
  std::map<std::string, std::string> values;
  // Forty other keys keep the read from running against a nearly empty set.
  for (int i = 0; i < 40; ++i) values["key_" + std::to_string(i)] = std::to_string(i);
  values["inter_delay"] = "45";
  remote.AnswerFetch(values);
  world.Frame();
  for (auto _ : state)
    benchmark::DoNotOptimize(FirebaseRemoteConfigController::GetValue<float>("inter_delay", 30.0f));
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_RemoteValueRead);

void BM_LevelUpReportToRequest(benchmark::State& state) {
  Settings settings;
  settings.Set("statsServerHost", std::string("http://127.0.0.1:8080"));
  // The host and identifier are in place before the sender is created.
  Settings::SetCurrent(settings);
  Application::SetIdentifier("com.cannonfall.game");
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  auto& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
  Log::SetStderrEnabled(false);
  NetworkStatsSender* sender = NetworkStatsSender::instance();
  world.Frame();
  advertising.Answer("38400000-8cf0-11bd-b23e-10b96e40000d");
  world.Frame();
  // From here on each request gets a 200 with an empty JSON object.
  http.SetResponder([](const HttpRequest&) { return HttpResponse{200, "{}", ""}; });
  int level = 0;
  for (auto _ : state) {
    // The level rises each time, so no report repeats an earlier one.
    sender->SubmitScore(++level, true);
    // Frames run at levels 64, 128 and so on, inside the timed loop, so each iteration's average
    // carries about a 64th of a frame.
    if (level % 64 == 0) world.Frame();  // deliver the answers now and then
  }
  Log::SetStderrEnabled(true);
  // Current settings are shared too; defaults replace the local host.
  Settings::SetCurrent(Settings());
}
BENCHMARK(BM_LevelUpReportToRequest);

}  // namespace

BENCHMARK_MAIN();
