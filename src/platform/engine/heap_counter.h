#pragma once
// HeapCounter: how many heap allocations the program has made, for the
// frame statistics and the benchmarks. The count only moves in a program
// that replaces the global operator new with the counting one
// (counting_operator_new.h, included by exactly one source of the program:
// the game's executable and the benchmark programs do); elsewhere it stays 0
// and `IsCounting` is false.

#include <atomic>

namespace HeapCounter {

/// Bumped by the counting operator new; any thread.
inline std::atomic<long long> allocations{0};
/// Set once at start-up by the counting operator new.
inline std::atomic<bool> counting{false};

/// Allocations so far in this process; any thread.
inline long long Allocations() { return allocations.load(std::memory_order_relaxed); }
/// Whether this program counts its allocations at all.
inline bool IsCounting() { return counting.load(std::memory_order_relaxed); }

}  // namespace HeapCounter
