#include "engine/nav/NavBuckets.h"

#include <algorithm>

namespace sw {

namespace {
// Rows or columns at most: a tiny bucket over a wide spread is widened instead, which only makes
// buckets fuller.
constexpr float kMaxSpan = 4096;
// Buckets of the span a point may have before only the rows get starts: beyond it, clearing and
// summing every bucket would cost more than walking the rows.
constexpr int kDenseBucketsPerPoint = 8;
constexpr int kDenseBucketsAlways = 1024;
}  // namespace

void NavBuckets::build(const float* x, const float* z, int n, float bucketSize) {
  items_.resize(n);
  cell_.resize(n);
  start_.clear();
  dense_ = false;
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

  const long long denseCells = static_cast<long long>(w + 2) * (d + 1);
  if (denseCells <= static_cast<long long>(kDenseBucketsPerPoint) * n + kDenseBucketsAlways) {
    // One counting sort over every bucket of the span, with an empty bucket at each end of every
    // row and an empty row on top.
    dense_ = true;
    stride_ = w + 2;
    const int cells = static_cast<int>(denseCells);
    start_.assign(cells + 1, 0);
    for (int i = 0; i < n; ++i) ++start_[bz_[i] * stride_ + bx_[i] + 2];
    for (int c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
    count_.assign(start_.begin(), start_.end() - 1);
    for (int i = 0; i < n; ++i) {
      const int c = bz_[i] * stride_ + bx_[i] + 1;
      const int place = count_[c]++;
      items_[place] = i;
      cell_[place] = c;
    }
    return;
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
    cell_[place] = bx_[i];
  }
}

}  // namespace sw
