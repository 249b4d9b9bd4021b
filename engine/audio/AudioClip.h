#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/audio/Synthesis.h"
#include "engine/content/Asset.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// A sound as level data describes it: the recipe's fields. Loading makes no samples: they are
// synthesised when first asked for, or a part at a time beforehand with prepare. However and
// whenever they are made, they come out the same.
class AudioClip : public Asset, public SynthRecipe {
  SW_TYPE(AudioClip)

 public:
  static constexpr int kSampleRate = 22050;

  void onAfterLoad() override;

  // Synthesises the samples now, again if they were made; call after changing the recipe in code.
  void build(int sampleRate = kSampleRate);
  // Moves the making on by about `frames` sample frames of sound; gives the frames it took (see
  // made for whether that finished it).
  size_t prepare(size_t frames);
  bool made() const { return revision_ > 0; }

  // The samples, synthesised first if they are not made yet.
  const SampleBuffer& samples();
  float length() { return samples().length(); }
  // Sample frames and rate the clip has, known from the recipe without making it.
  size_t frameCount() const;
  int sampleRate() const { return rate_; }
  // Grows with every making, so that outputs know to hand the new samples to the device.
  uint32_t revision() const { return revision_; }

 private:
  SampleBuffer samples_;
  std::optional<Synthesis> making_;
  int rate_ = kSampleRate;
  uint32_t revision_ = 0;
};

}  // namespace sw
