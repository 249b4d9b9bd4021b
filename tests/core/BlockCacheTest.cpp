#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BlockCache.h"

using namespace sw;

namespace {

TEST(BlockCacheTest, HandsBackTheLastFreedBlockOfASizeClassAndKeepsNoMoreThanItsShare) {
  size_t before = BlockCache::kept(40);
  void* a = BlockCache::take(40);
  void* b = BlockCache::take(40);
  EXPECT_NE(a, b);
  BlockCache::give(a, 40);
  BlockCache::give(b, 40);
  EXPECT_EQ(BlockCache::kept(40), before + 2);
  EXPECT_EQ(BlockCache::take(33), b);  // 33 to 48 bytes share a class
  EXPECT_EQ(BlockCache::kept(48), before + 1);
  static_cast<char*>(b)[47] = 1;  // usable to the end of its class
  EXPECT_EQ(BlockCache::take(48), a);
  BlockCache::give(a, 48);
  BlockCache::give(b, 33);

  // A class keeps at most its share; the rest go back at once.
  std::vector<void*> many;
  for (size_t i = 0; i < BlockCache::kKeep + 3; ++i) many.push_back(BlockCache::take(200));
  for (void* m : many) BlockCache::give(m, 200);
  EXPECT_EQ(BlockCache::kept(200), BlockCache::kKeep);

  // Larger blocks are not kept.
  void* big = BlockCache::take(BlockCache::kMaxSize + 1);
  BlockCache::give(big, BlockCache::kMaxSize + 1);
  EXPECT_EQ(BlockCache::kept(BlockCache::kMaxSize + 1), 0u);
}

}  // namespace
