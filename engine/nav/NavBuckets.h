#pragma once
#include <cstddef>
#include <vector>

namespace sw {

// Points of the ground plane sorted into square buckets, row by row (z) and along each row by
// column (x), each bucket keeping its points in index order. Built from scratch each frame over
// only the rows and columns the points span; each row gets its start, and neighbouring buckets are
// found by walking along the rows. With buckets at least as wide as the largest distance of
// interest, every pair of points nearer than that shares a bucket or sits in neighbouring ones.
class NavBuckets {
 public:
  // Sorts n points (x[i], z[i]).
  void build(const float* x, const float* z, int n, float bucketSize);
  // The index of the point at each place in bucket order.
  const std::vector<int>& order() const { return items_; }
  int size() const { return static_cast<int>(items_.size()); }

  // Calls f(i, begin, end, begin2, end2) for each place i with two runs of places after it in
  // the same or in touching buckets (corners too), so that every pair of places i < j in such
  // buckets is in exactly one run. Goes bucket by bucket in row order; the first run is the rest of
  // i's own bucket and the bucket after it in its row, the second the three above it.
  template <class F>
  void forEachNearRun(F&& f) const {
    const int* col = col_.data();
    for (size_t row = 0; row + 1 < start_.size(); ++row) {
      const int rowEnd = start_[row + 1];
      const bool hasAbove = row + 2 < start_.size();
      const int aboveEnd = hasAbove ? start_[row + 2] : rowEnd;
      int lo = rowEnd, hi = rowEnd;  // the places of the row above within a column of this bucket
      for (int s = start_[row]; s < rowEnd;) {
        const int c = col[s];
        int e = s + 1;
        while (e < rowEnd && col[e] == c) ++e;
        int e2 = e;
        while (e2 < rowEnd && col[e2] == c + 1) ++e2;
        if (hasAbove) {
          while (lo < aboveEnd && col[lo] < c - 1) ++lo;
          if (hi < lo) hi = lo;
          while (hi < aboveEnd && col[hi] <= c + 1) ++hi;
        }
        for (int i = s; i < e; ++i) f(i, i + 1, e2, lo, hi);
        s = e;
      }
    }
  }
  // The same pairs one at a time: f(i, j).
  template <class F>
  void forEachNearPair(F&& f) const {
    forEachNearRun([&](int i, int b, int e, int b2, int e2) {
      for (int j = b; j < e; ++j) f(i, j);
      for (int j = b2; j < e2; ++j) f(i, j);
    });
  }

 private:
  std::vector<int> items_;  // point index at each place
  std::vector<int> col_;    // the column of each place's bucket
  std::vector<int> start_;  // first place of each row, and the end
  std::vector<int> bx_, bz_, tmp_, count_;
};

}  // namespace sw
