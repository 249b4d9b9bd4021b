#pragma once
#include <cstdint>

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/content/Asset.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// A sound as level data describes it: the recipe's fields, synthesised once after loading.
class AudioClip : public Asset, public SynthRecipe {
  SW_TYPE(AudioClip)

 public:
  static constexpr int kSampleRate = 22050;

  void onAfterLoad() override { build(); }
  // Synthesises the samples again from the recipe; call after changing the recipe in code.
  void build(int sampleRate = kSampleRate);

  const SampleBuffer& samples() const { return samples_; }
  float length() const { return samples_.length(); }
  // Grows with every build, so players know to hand the new samples to the device.
  uint32_t revision() const { return revision_; }

 private:
  SampleBuffer samples_;
  uint32_t revision_ = 0;
};

}  // namespace sw
