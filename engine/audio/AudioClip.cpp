/*
 * Registers the fields of a synthesised sound and makes its samples on demand. Loading only checks
 * how long the recipe sounds in all; the samples come later, in slices through prepare or in one
 * go through samples or build. Both ways end by raising revision_, which doubles as the made flag
 * and tells outputs that there is new sound. Unfinished work lives in making_ until its samples
 * are taken or a build replaces them.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/audio/Synthesizer.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/Excerpt.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_ENUM(Waveform, "Sine", "Square", "Saw", "Triangle", "Noise")
SW_ENUM(SweepCurve, "Linear", "Exponential")

SW_REGISTER_RECORD(SynthEnvelope, SynthEnvelope, "SynthEnvelope") {
  t.field("attack", &SynthEnvelope::attack).range(0, 60);
  t.field("decay", &SynthEnvelope::decay).range(0, 60);
  t.field("sustain", &SynthEnvelope::sustain).range(0, 1);
  t.field("release", &SynthEnvelope::release).range(0, 60);
}

SW_REGISTER_RECORD(SynthLayer, SynthLayer, "SynthLayer") {
  t.field("wave", &SynthLayer::wave);
  t.field("startFrequency", &SynthLayer::startFrequency).range(0, 100000);
  t.field("endFrequency", &SynthLayer::endFrequency).range(0, 100000);
  t.field("sweep", &SynthLayer::sweep);
  t.field("envelope", &SynthLayer::envelope);
  t.field("gain", &SynthLayer::gain).range(0, 10);
  t.field("lowPass", &SynthLayer::lowPass).range(0, 100000);
  t.field("offset", &SynthLayer::offset).range(0, 60);
  t.field("length", &SynthLayer::length).range(0, 60);
}

SW_REGISTER_RECORD(SynthTrack, SynthTrack, "SynthTrack") {
  t.field("voice", &SynthTrack::voice);
  // Up to eight octaves above the instrument's pitch; a rest and below are silent steps.
  t.field("notes", &SynthTrack::notes).range(SynthTrack::kRest, 96);
  t.field("stepBeats", &SynthTrack::stepBeats).range(0.015625, 64);
  t.field("gate", &SynthTrack::gate).range(0, 1);
}

// The recipe's members belong to the clip's base, so their types are named for the conversion.
SW_REGISTER(AudioClip, Asset) {
  t.field<std::vector<SynthLayer>>("layers", &AudioClip::layers);
  t.field<std::vector<SynthTrack>>("tracks", &AudioClip::tracks);
  t.field<float>("duration", &AudioClip::duration).range(0, ranges::kDuration);
  // The range starts above 0 because a beat lasts 60 / tempo seconds: at tempo 120 that is half a
  // second.
  t.field<float>("tempo", &AudioClip::tempo).range(1, 1000);
  t.field<float>("gain", &AudioClip::gain).range(0, 10);
  t.field<bool>("loop", &AudioClip::loop);
  t.field<int>("seed", &AudioClip::seed).range(0, 2147483647);
}

void AudioClip::onAfterLoad() {
  // The test below is negated so that a NaN total is refused along with one over the limit.
  const double sounding = soundingSeconds(*this);
  if (!(sounding <= kMaxSoundingSeconds))
    throw LoadError("audio clip " + excerptText(name()) + ": its layers and notes sound " + numberText(float(sounding)) +
                    " seconds in all, beyond the limit of " + numberText(float(kMaxSoundingSeconds)));
}

void AudioClip::build(int sampleRate) {
  // Drops a making in progress, since the full synthesis replaces whatever it had so far.
  making_.reset();
  samples_ = synthesize(*this, sampleRate);
  rate_ = sampleRate;
  ++revision_;
}

size_t AudioClip::prepare(size_t frames) {
  if (made()) return 0;
  // The first call sets the work up at rate_; later calls resume it where the last one stopped.
  if (!making_) making_.emplace(*this, rate_);
  size_t took = making_->advance(frames);
  if (making_->done()) {
    samples_ = making_->finish();
    making_.reset();
    ++revision_;
  }
  return took;
}

const SampleBuffer& AudioClip::samples() {
  // SIZE_MAX serves as a budget without limit, so a clip that is partly made is finished from
  // where it stands.
  if (!made()) prepare(SIZE_MAX);
  return samples_;
}

size_t AudioClip::frameCount() const {
  // Before the making, the count is worked out from the duration: 0.5 seconds at 22050 gives 11025
  // frames.
  return made() ? samples_.samples.size() : size_t(std::llround(double(clipDuration(*this)) * rate_));
}

}  // namespace sw
