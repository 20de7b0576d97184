#include "platform/engine/small_block_pool.h"

#include <new>
#include <utility>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = SmallBlockPool::kLargestPooled / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

/// One thread's lists; the blocks go back to the heap with the thread.
struct Lists {
  FreeBlock* heads[kClasses] = {};
  /// Set once the thread's lists are gone: what is freed later (a static
  /// object's parts at exit) goes straight back to the heap.
  static thread_local bool gone;
  ~Lists() {
    gone = true;
    for (FreeBlock*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};

thread_local bool Lists::gone = false;
thread_local Lists lists;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* SmallBlockPool::Allocate(std::size_t size) {
  if (!kPooling || size == 0 || size > kLargestPooled || Lists::gone) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    return block;
  }
  // Every block of a class has the class's full size, so any of them can
  // serve any request of that class.
  return ::operator new((c + 1) * kGranule);
}

void SmallBlockPool::Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooling || size == 0 || size > kLargestPooled || Lists::gone) {
    ::operator delete(block);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  const std::size_t c = ClassOf(size);
  free->next = lists.heads[c];
  lists.heads[c] = free;
}
