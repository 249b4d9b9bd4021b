#pragma once
#include <cstdint>
#include <vector>

namespace sw {

// Mono 16-bit PCM, as the synthesiser makes it and the backends play it.
struct SampleBuffer {
  std::vector<int16_t> samples;
  int sampleRate = 22050;

  float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

}  // namespace sw
