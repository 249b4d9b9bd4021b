#pragma once
#include <vector>

#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthTrack.h"

namespace sw {

// Everything needed to make one clip: one-shot layers and, for music, note tracks over a tempo.
struct SynthRecipe {
  std::vector<SynthLayer> layers;
  std::vector<SynthTrack> tracks;
  // Seconds. 0 fits the clip to its layers and to one pass of its longest track.
  float duration = 0;
  float tempo = 120;  // beats per minute
  float gain = 1;     // over the whole mix
  // A clip made to repeat: sound running past the end wraps round into the start, so the loop has
  // no seam.
  bool loop = false;
  int seed = 1;  // for noise
};

}  // namespace sw
