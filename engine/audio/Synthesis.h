#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthRecipe.h"

namespace sw {

// A clip being made from its recipe a few sounds at a time, so that the work can be spread over
// frames. The sounds go into the mix in the same order however the work is cut, so the samples
// are the same as those made in one go.
// Seconds of sound the recipe's layers and notes add up to, each cut at the clip's end: what
// making it costs. Known without making it.
double soundingSeconds(const SynthRecipe& recipe);

class Synthesis {
 public:
  // Throws std::invalid_argument for a sample rate below 1.
  Synthesis(const SynthRecipe& recipe, int sampleRate);
  Synthesis(Synthesis&&) = default;
  Synthesis& operator=(Synthesis&&) = default;
  Synthesis(const Synthesis&) = delete;
  Synthesis& operator=(const Synthesis&) = delete;

  // Mixes in sounds until about `frames` sample frames of them are rendered (at least one sound
  // while any is left); gives the frames rendered, at least 1 for each sound.
  size_t advance(size_t frames);
  bool done() const { return next_ >= sounds_.size(); }
  // Mixes in what is left and hands over the clip.
  SampleBuffer finish();

 private:
  // One sounding of a layer: where it starts, how long it lasts and how it is pitched.
  struct Sounding {
    const SynthLayer* layer;
    double start;      // seconds into the clip
    float total;       // seconds, release included
    float gate;        // seconds until the release begins
    float pitchScale;  // frequency factor of the note
    uint64_t seed;
  };
  size_t render(const Sounding& s);

  SynthRecipe recipe_;  // a copy: the soundings point into it
  int rate_;
  std::vector<float> mix_;
  std::vector<Sounding> sounds_;
  size_t next_ = 0;
};

}  // namespace sw
