#pragma once
#include <cstdint>

namespace sw {

// The run's random numbers: one generator per run, seeded, so that a run with the same seed and
// the same inputs repeats exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  // Integer in [min, max): max is excluded. Returns min when max <= min.
  int range(int min, int max);
  // Float in [min, max]: both ends included.
  float range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float value();

  uint32_t nextU32();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace sw
