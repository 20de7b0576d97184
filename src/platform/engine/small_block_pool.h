#pragma once
// SmallBlockPool: free lists of small heap blocks, for what the engine makes
// and frees all through play — routine frames, scene objects, components.
// A freed block waits on its size class's list for the next one of that
// size, so once a game has warmed up a hit pulse or a fired ball costs no
// trip to the heap. Blocks are kept per thread and freed when the thread
// ends; a block may be freed on another thread than the one that made it.
//
// Sanitizer builds go straight to the heap, so that a use after free is
// still caught.

#include <cstddef>

namespace SmallBlockPool {

/// The largest block kept on a list; larger ones go to the heap.
inline constexpr std::size_t kLargestPooled = 1024;

/// A block of at least `size` bytes, aligned for any ordinary type.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate with the same `size`.
void Release(void* block, std::size_t size) noexcept;

}  // namespace SmallBlockPool

/// A standard allocator on the pool, for the small lists every scene object
/// has (its components, its children).
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { SmallBlockPool::Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};
