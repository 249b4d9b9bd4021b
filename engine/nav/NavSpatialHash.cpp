/*
 * Lays points out by bucket with a counting sort: one pass counts, running sums turn the counts
 * into start offsets, and a second pass drops each index into place. Points outside the bounds go
 * to the edge buckets.
 */
#include "engine/nav/NavSpatialHash.h"

#include <algorithm>
#include <cmath>

namespace sw {

void NavSpatialHash::build(const std::vector<Vec3>& points, float minX, float minZ, float maxX, float maxZ,
                           float cellSize) {
  minX_ = minX;
  minZ_ = minZ;
  inv_ = 1.0f / std::max(cellSize, 1e-3f);
  w_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) * inv_)));
  d_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) * inv_)));
  start_.assign(static_cast<size_t>(w_) * d_ + 1, 0);
  bucketOf_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    int b = bucketZ(points[i].z) * w_ + bucketX(points[i].x);
    bucketOf_[i] = b;
    // Counted one slot up, so that after the sums bucket b spans start_[b] to start_[b + 1]:
    // counts 2, 0, 3 give 0, 2, 2, 5.
    ++start_[b + 1];
  }
  for (size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
  items_.resize(points.size());
  cursor_.assign(start_.begin(), start_.end() - 1);
  for (size_t i = 0; i < points.size(); ++i) items_[cursor_[bucketOf_[i]]++] = static_cast<int>(i);
}

int NavSpatialHash::bucketX(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - minX_) * inv_)), 0, w_ - 1);
}
int NavSpatialHash::bucketZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - minZ_) * inv_)), 0, d_ - 1);
}

}  // namespace sw
