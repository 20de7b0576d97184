// The preference store on a real file: one committed write, the writes of a
// purchase in one transaction, and the periodic save of money, the level
// bar's counter and twelve quest rows in one transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/preference_store.h"

namespace {

namespace fs = std::filesystem;

/// A store in a fresh temporary directory, removed with it.
struct TempStore {
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "cannonfall-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : "";
    store = PreferenceStore::Open(PreferenceStore::PathIn(dir));
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<PreferenceStore> store;
};

void BM_OneCommittedWrite(benchmark::State& state) {
  TempStore temp;
  int32_t value = 0;
  for (auto _ : state) temp.store->SetInt("DESTROYEDBLOCKS", ++value);
}
BENCHMARK(BM_OneCommittedWrite);

void BM_PurchaseInOneTransaction(benchmark::State& state) {
  TempStore temp;
  int32_t level = 0;
  for (auto _ : state) {
    PreferenceStore::Transaction purchase(*temp.store);
    temp.store->SetInt("BALLDAMAGE", ++level);
    temp.store->SetString("MONEY", std::to_string(1000000 - level));
  }
}
BENCHMARK(BM_PurchaseInOneTransaction);

void BM_PeriodicSaveInOneTransaction(benchmark::State& state) {
  TempStore temp;
  int32_t round = 0;
  for (auto _ : state) {
    PreferenceStore::Transaction save(*temp.store);
    ++round;
    temp.store->SetString("MONEY", std::to_string(round * 37));
    temp.store->SetInt("DESTROYEDBLOCKS", round % 100);
    for (int id = 1; id <= 12; ++id) temp.store->SetInt("QUEST_PROGRESSION_" + std::to_string(id), round + id);
  }
}
BENCHMARK(BM_PeriodicSaveInOneTransaction);

void BM_ReadWhileWritesArePending(benchmark::State& state) {
  TempStore temp;
  temp.store->SetString("MONEY", "12345");
  PreferenceStore::Transaction open(*temp.store);
  temp.store->SetInt("BALLDAMAGE", 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temp.store->GetInt("BALLDAMAGE"));
    benchmark::DoNotOptimize(temp.store->GetString("MONEY"));
  }
}
BENCHMARK(BM_ReadWhileWritesArePending);

}  // namespace

BENCHMARK_MAIN();
