/*
 * Keeps a ring of the latest frame durations and takes their median from a copy, so reading leaves
 * the ring's order alone.
 */
#include "platform/web/FrameTimes.h"

#include <algorithm>
#include <vector>

namespace sw {

void FrameTimes::record(double milliseconds) {
  samples_[size_t(frames_) % kWindow] = milliseconds;
  last_ = milliseconds;
  ++frames_;
}

double FrameTimes::medianMs() const {
  size_t n = std::min(size_t(frames_), kWindow);
  if (n == 0) return 0;
  std::vector<double> s(samples_.begin(), samples_.begin() + long(n));
  std::nth_element(s.begin(), s.begin() + long(n / 2), s.end());
  double hi = s[n / 2];
  if (n % 2) return hi;
  // The lower half now sits in front: for 10, 20, 30, 40 its largest, 20, pairs with 30 to give
  // 25.
  double lo = *std::max_element(s.begin(), s.begin() + long(n / 2));
  return (lo + hi) / 2;
}

}  // namespace sw
