#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"

namespace sw {

// Buckets points of the ground plane in square cells for neighbour queries. Rebuilt from scratch
// each frame by counting sort, so each bucket lists its points in insertion order.
class NavSpatialHash {
 public:
  // `points` must outlive the queries; bounds are in x-z.
  void build(const std::vector<Vec3>& points, float minX, float minZ, float maxX, float maxZ, float cellSize);
  // Calls f(index) for every point in the buckets touching the square of half-size `r` round p,
  // bucket by bucket in row order.
  template <class F>
  void forEachNear(Vec3 p, float r, F&& f) const {
    int x0 = bucketX(p.x - r), x1 = bucketX(p.x + r), z0 = bucketZ(p.z - r), z1 = bucketZ(p.z + r);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        int b = z * w_ + x;
        for (int k = start_[b]; k < start_[b + 1]; ++k) f(items_[k]);
      }
  }
  // The same walk, giving each point's place in bucket order instead of its index, for callers
  // that keep what they need of each point in that order.
  template <class F>
  void forEachPlaceNear(Vec3 p, float r, F&& f) const {
    int x0 = bucketX(p.x - r), x1 = bucketX(p.x + r), z0 = bucketZ(p.z - r), z1 = bucketZ(p.z + r);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        int b = z * w_ + x;
        for (int k = start_[b]; k < start_[b + 1]; ++k) f(k);
      }
  }
  // The index of the point at each place in bucket order.
  const std::vector<int>& order() const { return items_; }

 private:
  int bucketX(float x) const;
  int bucketZ(float z) const;

  float minX_ = 0, minZ_ = 0, inv_ = 1;
  int w_ = 1, d_ = 1;
  std::vector<int> start_;
  std::vector<int> items_;
  std::vector<int> bucketOf_;
  std::vector<int> cursor_;
};

}  // namespace sw
