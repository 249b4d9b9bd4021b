#include "engine/nav/NavBuckets.h"

#include <algorithm>

namespace sw {

namespace {
// Rows or columns at most: a tiny bucket over a wide spread is widened instead, which only makes
// buckets fuller.
constexpr float kMaxSpan = 4096;
}  // namespace

void NavBuckets::build(const float* x, const float* z, int n, float bucketSize) {
  items_.resize(n);
  col_.resize(n);
  start_.clear();
  if (n == 0) return;
  float minX = x[0], maxX = x[0], minZ = z[0], maxZ = z[0];
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, x[i]);
    maxX = std::max(maxX, x[i]);
    minZ = std::min(minZ, z[i]);
    maxZ = std::max(maxZ, z[i]);
  }
  float inv = 1.0f / std::max(bucketSize, 1e-6f);
  const float span = std::max(maxX - minX, maxZ - minZ);
  if (span * inv > kMaxSpan) inv = kMaxSpan / span;
  bx_.resize(n);
  bz_.resize(n);
  int w = 1, d = 1;
  for (int i = 0; i < n; ++i) {
    // Offsets from the minimum are never negative, so truncation is the floor.
    bx_[i] = std::min(static_cast<int>((x[i] - minX) * inv), static_cast<int>(kMaxSpan));
    bz_[i] = std::min(static_cast<int>((z[i] - minZ) * inv), static_cast<int>(kMaxSpan));
    w = std::max(w, bx_[i] + 1);
    d = std::max(d, bz_[i] + 1);
  }

  // Two stable counting sorts, by column and then by row, leave each bucket in index order.
  count_.assign(w + 1, 0);
  for (int i = 0; i < n; ++i) ++count_[bx_[i] + 1];
  for (int c = 1; c <= w; ++c) count_[c] += count_[c - 1];
  tmp_.resize(n);
  for (int i = 0; i < n; ++i) tmp_[count_[bx_[i]]++] = i;
  start_.assign(d + 1, 0);
  for (int i = 0; i < n; ++i) ++start_[bz_[i] + 1];
  for (int r = 1; r <= d; ++r) start_[r] += start_[r - 1];
  count_.assign(start_.begin(), start_.end() - 1);
  for (int k = 0; k < n; ++k) {
    const int i = tmp_[k];
    const int place = count_[bz_[i]]++;
    items_[place] = i;
    col_[place] = bx_[i];
  }
}

}  // namespace sw
