#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BlockCache.h"

using namespace sw;

namespace {

TEST(BlockCacheTest, HandsBackTheLastFreedBlockAndKeepsNoMoreThanAsked) {
  BlockCache cache(40, 2);
  void* a = cache.take();
  void* b = cache.take();
  void* c = cache.take();
  EXPECT_NE(a, b);
  cache.give(a);
  cache.give(b);
  cache.give(c);  // beyond the two kept: freed
  EXPECT_EQ(cache.kept(), 2u);
  EXPECT_EQ(cache.take(), b);
  EXPECT_EQ(cache.take(), a);
  EXPECT_EQ(cache.kept(), 0u);
  void* fresh = cache.take();  // nothing kept: a new block, usable in full
  static_cast<char*>(fresh)[39] = 1;
  cache.give(fresh);
  cache.give(a);
  cache.clear();
  EXPECT_EQ(cache.kept(), 0u);
  ::operator delete(b, 40);  // a block may leave the cache for good
}

}  // namespace
