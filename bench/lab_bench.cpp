// The balance lab's speed: tools/lab/cannonfall-lab playing 100 seeds of
// 1800 s with the novice bot against the expert (200 game processes, 15
// at once), then writing runs.csv, summary.csv and the report, as a
// designer runs it. One iteration is a whole lab run; the figures are its
// wall time and the game seconds played per wall second over all runs.
// Builds the game beside it (Release, as the lab is meant to run).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_LabRun(benchmark::State& state, bool against) {
  const long seeds = state.range(0);
  const long seconds = state.range(1);
  const long jobs = state.range(2);
  const fs::path out = fs::temp_directory_path() / "cannonfall-lab-bench";
  std::string command = std::string(CANNONFALL_LAB) + " --seeds 1-" + std::to_string(seeds) + " --seconds " +
                        std::to_string(seconds) + " --bot novice --jobs " + std::to_string(jobs) + " --game " +
                        CANNONFALL_GAME_PROGRAM + " --out " + out.string() + (against ? " --against-bot expert" : "") +
                        " >/dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the lab failed: " + command).c_str());
      break;
    }
  }
  fs::remove_all(out);
  const double runs = static_cast<double>(seeds * (against ? 2 : 1));
  state.counters["runs"] = runs;
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(runs * static_cast<double>(seconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

}  // namespace

// 100 seeds x 1800 s on 15 cores: the figure the lab is held to (30 s).
BENCHMARK_CAPTURE(BM_LabRun, novice, false)
    ->Args({100, 1800, 15})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
// The same with the expert beside it: twice the runs, one report.
BENCHMARK_CAPTURE(BM_LabRun, novice_against_expert, true)
    ->Args({100, 1800, 15})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
