#pragma once
#include <algorithm>
#include <cstdlib>

#include "engine/audio/SampleBuffer.h"

namespace sw::test {

// Measurements over the part of a clip between two times in seconds.
struct SignalProbe {
  const SampleBuffer& clip;

  size_t at(double seconds) const { return std::min(clip.samples.size(), size_t(seconds * clip.sampleRate)); }
  int peak(double from, double to) const {
    int p = 0;
    for (size_t i = at(from); i < at(to); ++i) p = std::max(p, std::abs(int(clip.samples[i])));
    return p;
  }
  // Sign changes, counting a run of zeros as no change.
  int crossings(double from, double to) const {
    int n = 0, last = 0;
    for (size_t i = at(from); i < at(to); ++i) {
      int s = clip.samples[i] > 0 ? 1 : (clip.samples[i] < 0 ? -1 : 0);
      if (s != 0 && last != 0 && s != last) ++n;
      if (s != 0) last = s;
    }
    return n;
  }
  // Zero crossings per second over the window, as a frequency.
  double frequency(double from, double to) const { return crossings(from, to) / (2.0 * (to - from)); }
  double energy(double from, double to) const {
    double e = 0;
    for (size_t i = at(from); i < at(to); ++i) e += double(clip.samples[i]) * clip.samples[i];
    return e;
  }
};

}  // namespace sw::test
