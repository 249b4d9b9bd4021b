#pragma once
#include <array>
#include <cstddef>

namespace sw {

// How long the last frames took to simulate and draw, for the page's query hook.
class FrameTimes {
 public:
  static constexpr size_t kWindow = 240;

  void record(double milliseconds);
  long frames() const { return frames_; }
  // Median over the last kWindow frames; 0 before the first.
  double medianMs() const;
  double lastMs() const { return last_; }

 private:
  std::array<double, kWindow> samples_{};
  long frames_ = 0;
  double last_ = 0;
};

}  // namespace sw
