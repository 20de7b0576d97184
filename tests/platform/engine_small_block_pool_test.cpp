// The engine's block pool: blocks of every size class stay apart while they
// live, keep what was written into them, and are handed out again once freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/engine/small_block_pool.h"

namespace {

struct Block {
  void* at;
  std::size_t size;
  uint8_t fill;
};

void Fill(const Block& b) { std::memset(b.at, b.fill, b.size); }
bool Holds(const Block& b) {
  const auto* bytes = static_cast<const uint8_t*>(b.at);
  for (std::size_t i = 0; i < b.size; ++i)
    if (bytes[i] != b.fill) return false;
  return true;
}

TEST(SmallBlockPool, LiveBlocksNeverOverlapThroughRoundsOfFreeing) {
  // Sizes on both sides of the class edges, the largest pooled one and one past it.
  const std::vector<std::size_t> sizes{1, 15, 16, 17, 48, 200, 1000, SmallBlockPool::kLargestPooled,
                                       SmallBlockPool::kLargestPooled + 1, 4096};
  std::vector<Block> live;
  uint8_t fill = 1;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t size : sizes)
      for (int copy = 0; copy < 3; ++copy) {
        Block b{SmallBlockPool::Allocate(size), size, fill++};
        ASSERT_EQ(reinterpret_cast<uintptr_t>(b.at) % alignof(std::max_align_t), 0u) << size;
        Fill(b);
        live.push_back(b);
      }
    for (const Block& b : live) ASSERT_TRUE(Holds(b)) << "a block of " << b.size << " was overwritten";
    // Free every other block, so the next round reuses some of them.
    std::vector<Block> kept;
    for (size_t i = 0; i < live.size(); ++i) {
      if (i % 2) SmallBlockPool::Release(live[i].at, live[i].size);
      else kept.push_back(live[i]);
    }
    live = kept;
  }
  std::set<void*> distinct;
  for (const Block& b : live) distinct.insert(b.at);
  EXPECT_EQ(distinct.size(), live.size());
  for (const Block& b : live) SmallBlockPool::Release(b.at, b.size);
}

TEST(SmallBlockPool, AVectorOnThePoolGrowsAndKeepsItsElements) {
  std::vector<int, PoolAllocator<int>> values;
  for (int i = 0; i < 1000; ++i) values.push_back(i);  // grows past the pooled sizes
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(values[i], i);
  values.clear();
  values.shrink_to_fit();
  EXPECT_TRUE(values.empty());
}

}  // namespace
