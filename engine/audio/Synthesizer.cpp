/*
 * Makes a whole clip in one call with a temporary Synthesis.
 */
#include "engine/audio/Synthesizer.h"

#include "engine/audio/Synthesis.h"

namespace sw {

SampleBuffer synthesize(const SynthRecipe& recipe, int sampleRate) {
  return Synthesis(recipe, sampleRate).finish();
}

}  // namespace sw
