// Amount arithmetic and display on game-sized whole values (money 10^9 ..
// 10^15, damage 1 .. 200), each next to the same operation on int64_t.
//
// Every benchmark reports "allocs/iter": global operator new is replaced by a
// counting one, so any heap use on these paths shows up as a nonzero figure.
// Targets: add and multiply within 4x of int64_t, divide under 60 ns,
// GetSuffix under 150 ns, zero allocations. Measure in a Release build.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

#include "allocation_counter.h"
#include "economy/amount.h"
#include "economy/amount_display.h"


namespace {

constexpr std::size_t Count = 1024;  // a power of two, so the index wraps with a mask

struct Values {
  std::array<int64_t, Count> money{};
  std::array<int64_t, Count> damage{};
  std::array<int64_t, Count> multiple{};  // money rounded down to a multiple of damage
  std::array<Amount, Count> moneyAmount{};
  std::array<Amount, Count> damageAmount{};
  std::array<Amount, Count> multipleAmount{};

  Values() {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> exponent(9, 14);
    std::uniform_int_distribution<int> hit(1, 200);
    for (std::size_t i = 0; i < Count; ++i) {
      int64_t scale = 1;
      for (int e = exponent(rng); e > 0; --e) scale *= 10;
      money[i] = scale + static_cast<int64_t>(rng() % static_cast<uint64_t>(9 * scale));
      damage[i] = hit(rng);
      multiple[i] = money[i] - money[i] % damage[i];
      moneyAmount[i] = money[i];
      damageAmount[i] = damage[i];
      multipleAmount[i] = multiple[i];
    }
  }
};

const Values& Data() {
  static const Values values;
  return values;
}

// Runs op(i) once per iteration over the value table and reports the heap
// allocations made inside the timed loop.
template <typename Op>
void Run(benchmark::State& state, Op op) {
  Data();
  std::size_t i = 0;
  const uint64_t before = static_cast<uint64_t>(AllocationCount());
  for (auto _ : state) {
    op(i);
    i = (i + 1) & (Count - 1);
  }
  const uint64_t allocations = static_cast<uint64_t>(AllocationCount()) - before;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Int64Add(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.money[i] + v.damage[i]); });
}
void BM_AmountAdd(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.moneyAmount[i] + v.damageAmount[i]); });
}

void BM_Int64Multiply(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.money[i] * v.damage[i]); });
}
void BM_AmountMultiply(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.moneyAmount[i] * v.damageAmount[i]); });
}

void BM_Int64Divide(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.money[i] / v.damage[i]); });
}
// Mostly not whole: the quotient is carried to as many digits as fit.
void BM_AmountDivide(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.moneyAmount[i] / v.damageAmount[i]); });
}
// A whole quotient of two whole values.
void BM_AmountDivideWhole(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.multipleAmount[i] / v.damageAmount[i]); });
}

void BM_Int64Compare(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(v.money[i] < v.money[(i + 1) & (Count - 1)]); });
}
void BM_AmountCompare(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) {
    benchmark::DoNotOptimize(v.moneyAmount[i] < v.moneyAmount[(i + 1) & (Count - 1)]);
  });
}

// Baseline for the display: int64_t to decimal text with std::to_chars.
void BM_Int64ToChars(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof(buf), v.money[i]);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(result.ptr);
  });
}
void BM_AmountFormat(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) {
    char buf[Amount::TextBufferSize];
    benchmark::DoNotOptimize(v.moneyAmount[i].Format(buf));
    benchmark::DoNotOptimize(buf);
  });
}
void BM_AmountGetSuffix(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(AmountDisplay::GetSuffix(v.moneyAmount[i])); });
}
// Values below 1000 (damage, small hit points) come back as the text form.
void BM_AmountGetSuffixDamage(benchmark::State& state) {
  const Values& v = Data();
  Run(state, [&](std::size_t i) { benchmark::DoNotOptimize(AmountDisplay::GetSuffix(v.damageAmount[i])); });
}

}  // namespace

BENCHMARK(BM_Int64Add);
BENCHMARK(BM_AmountAdd);
BENCHMARK(BM_Int64Multiply);
BENCHMARK(BM_AmountMultiply);
BENCHMARK(BM_Int64Divide);
BENCHMARK(BM_AmountDivide);
BENCHMARK(BM_AmountDivideWhole);
BENCHMARK(BM_Int64Compare);
BENCHMARK(BM_AmountCompare);
BENCHMARK(BM_Int64ToChars);
BENCHMARK(BM_AmountFormat);
BENCHMARK(BM_AmountGetSuffix);
BENCHMARK(BM_AmountGetSuffixDamage);

BENCHMARK_MAIN();
