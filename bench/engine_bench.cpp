// One frame of the engine with 1000 components, each with an Update and a
// running routine; reports allocations per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"

namespace {

class Spinner : public Behaviour<Spinner> {
 public:
  float angle = 0;
  int ticks = 0;
  void Start() override { StartCoroutine(Tick()); }
  void Update() override { transform()->localRotation = angle += 1.0f; }
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};

void BM_FrameWith1000Components(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
  world.RunFrames(3);  // warm: Start has run, lists have their capacity
  long long before = AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    world.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
