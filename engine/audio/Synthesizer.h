#pragma once
#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthRecipe.h"

namespace sw {

// Longest clip the synthesiser makes, so that a slip in level data cannot eat the memory.
inline constexpr float kMaxClipSeconds = 120.0f;
// Most seconds of sound all of a clip's layers and notes may add up to: a hundred voices held
// through the longest clip. Rendering costs as much as this, so level data may not ask for more.
inline constexpr double kMaxSoundingSeconds = 100.0 * kMaxClipSeconds;

// Renders a recipe to mono 16-bit PCM. The same recipe always gives the same samples. Throws
// std::invalid_argument for a sample rate below 1.
SampleBuffer synthesize(const SynthRecipe& recipe, int sampleRate = 22050);

// Seconds the clip of this recipe lasts.
float clipDuration(const SynthRecipe& recipe);

}  // namespace sw
