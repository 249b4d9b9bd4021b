#pragma once
#include <cstddef>
#include <vector>

namespace sw {

// Points of the ground plane sorted into square buckets, row by row (z) and along each row by
// column (x), each bucket keeping its points in index order. Built from scratch each frame over
// only the rows and columns the points span: when those hold few buckets for the points, every
// bucket of the span gets its start (so neighbours are found by index); otherwise only the rows
// do, and neighbouring buckets are found by walking along them. With buckets at least as wide as
// the largest distance of interest, every pair of points nearer than that shares a bucket or sits
// in neighbouring ones.
class NavBuckets {
 public:
  // Sorts n points (x[i], z[i]).
  void build(const float* x, const float* z, int n, float bucketSize);
  // The index of the point at each place in bucket order.
  const std::vector<int>& order() const { return items_; }
  int size() const { return static_cast<int>(items_.size()); }
  // Whether every bucket of the span has its start (for tests).
  bool dense() const { return dense_; }

  // Calls f(i, begin, end, begin2, end2) for each place i with two runs of places after it in
  // the same or in touching buckets (corners too), so that every pair of places i < j in such
  // buckets is in exactly one run. Goes bucket by bucket in row order; the first run is the rest of
  // i's own bucket and the bucket after it in its row, the second the three above it.
  template <class F>
  void forEachNearRun(F&& f) const {
    if (dense_) {
      // Each row has an empty bucket at either end and an empty row lies above the last, so the
      // buckets beside and above any bucket are all at fixed offsets in start_.
      const int* start = start_.data();
      const int* cell = cell_.data();
      const int above = stride_;
      for (int i = 0; i < size(); ++i) {
        const int c = cell[i];
        f(i, i + 1, start[c + 2], start[c + above - 1], start[c + above + 2]);
      }
      return;
    }
    const int* col = cell_.data();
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
  bool dense_ = false;
  int stride_ = 0;          // buckets a row, dense
  std::vector<int> items_;  // point index at each place
  std::vector<int> cell_;   // at each place: its bucket (dense) or its bucket's column (by rows)
  std::vector<int> start_;  // first place of each bucket (dense) or row (by rows), and the end
  std::vector<int> bx_, bz_, tmp_, count_;
};

}  // namespace sw
