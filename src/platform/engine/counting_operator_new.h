#pragma once
// The global operator new of a program that counts its heap allocations
// (see heap_counter.h). Include in exactly one source file of the program:
// it replaces the global operator new and delete.

// GCC cannot see that these replacements pair up and warns at inlined call sites.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>
#include <new>

#include "platform/engine/heap_counter.h"

namespace {
/// Marks the program as counting before main runs.
const bool heapCounterInstalled = (HeapCounter::counting.store(true), true);
}  // namespace

void* operator new(std::size_t size) {
  HeapCounter::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  HeapCounter::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
