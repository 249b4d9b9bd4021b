#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/nav/NavBuckets.h"

using namespace sw;

namespace {

struct Cloud {
  std::vector<float> x, z;
  void add(float px, float pz) {
    x.push_back(px);
    z.push_back(pz);
  }
};

// Every pair of points nearer than the bucket size must come out exactly once, as places i < j.
void expectAllClosePairs(const Cloud& c, float bucket, const char* what) {
  NavBuckets b;
  const int n = static_cast<int>(c.x.size());
  b.build(c.x.data(), c.z.data(), n, bucket);
  EXPECT_EQ(b.size(), n) << what;
  std::vector<int> seen(n, 0);
  for (int i : b.order()) ++seen[i];
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), n) << what << ": order is not a permutation";
  std::set<std::pair<int, int>> got;
  b.forEachNearPair([&](int i, int j) {
    EXPECT_LT(i, j) << what;
    const int p = b.order()[i], q = b.order()[j];
    EXPECT_TRUE(got.insert({std::min(p, q), std::max(p, q)}).second)
        << what << ": pair twice " << p << " " << q;
  });
  for (int p = 0; p < n; ++p)
    for (int q = p + 1; q < n; ++q)
      if (std::hypot(c.x[p] - c.x[q], c.z[p] - c.z[q]) < bucket) {
        EXPECT_TRUE(got.count({p, q})) << what << ": missed " << p << " " << q;
      }
}

}  // namespace

TEST(NavBuckets, FindsEveryClosePairOnceWhateverTheLayout) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> wide(-20, 20), tight(-1.5f, 1.5f);
  Cloud scattered, clumped, stacked, line, lone, empty;
  for (int i = 0; i < 400; ++i) scattered.add(wide(rng), wide(rng));
  for (int i = 0; i < 300; ++i) clumped.add(5 + tight(rng), -3 + tight(rng));
  for (int i = 0; i < 6; ++i) stacked.add(2, 2);  // all on one spot
  // Points exactly on bucket edges, along both axes and a diagonal.
  for (int i = 0; i < 40; ++i) line.add(i * 0.5f, i % 2 ? 0.0f : 1.0f), line.add(3.0f, i * 0.5f);
  for (int i = 0; i < 30; ++i) line.add(i * 0.75f, i * 0.75f);
  lone.add(-7, 7);
  for (float bucket : {0.3f, 1.0f, 2.5f}) {
    expectAllClosePairs(scattered, bucket, "scattered");
    expectAllClosePairs(clumped, bucket, "clumped");
    expectAllClosePairs(stacked, bucket, "stacked");
    expectAllClosePairs(line, bucket, "line");
    expectAllClosePairs(lone, bucket, "lone");
    expectAllClosePairs(empty, bucket, "empty");
  }
}

TEST(NavBuckets, BucketsKeepTheirPointsInIndexOrderRowByRow) {
  // Buckets of 1: (0.5, 0.5) and (0.2, 0.9) share the first bucket, (1.5, 0.1) is next along the
  // row, (0.1, 1.5) starts the row above. A point far off spreads the span wide.
  Cloud c;
  c.add(1.5f, 0.1f);
  c.add(0.5f, 0.5f);
  c.add(0.1f, 1.5f);
  c.add(0.2f, 0.9f);
  NavBuckets b;
  b.build(c.x.data(), c.z.data(), 4, 1.0f);
  EXPECT_EQ(b.order(), (std::vector<int>{1, 3, 0, 2}));
  c.add(3000.0f, 2000.5f);
  b.build(c.x.data(), c.z.data(), 5, 1.0f);
  EXPECT_EQ(b.order(), (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST(NavBuckets, TinyBucketsOverAWideSpreadStillFindThePairs) {
  // Far more buckets than are kept per row: they widen, and close pairs are still all found.
  Cloud c;
  for (int i = 0; i < 50; ++i) c.add(-5000.0f + i * 200.0f, 0), c.add(-5000.0f + i * 200.0f + 1e-3f, 0);
  expectAllClosePairs(c, 0.01f, "wide");
}
