/*
 * Turns a sound recipe into 16-bit samples by adding oscillators and noise into one float buffer.
 * The constructor works out the clip's length and lists the soundings, layers first and then the
 * notes of the tracks. advance and finish take them from that list in order through render, which
 * sweeps, filters and shapes a sounding and adds it to mix_. finish then applies the gain, clamps
 * and empties the mix, so it is the last call to make.
 */
#include "engine/audio/Synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/Synthesizer.h"

namespace sw {

namespace {

// Small seeded generator for noise, kept here so clips never change with the game's random stream.
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state_(seed) {}
  float next() {  // in [-1, 1]
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(double(z >> 11) / double(1ull << 52) - 1.0);
  }

 private:
  uint64_t state_;
};

// The recipe's seed fills the upper 32 bits. Layers pass note 0 and track notes k + 1, with tracks
// numbered after the layers, so layers and notes get inputs of their own.
uint64_t soundSeed(int recipeSeed, uint64_t part, uint64_t note) {
  return (uint64_t(uint32_t(recipeSeed)) << 32) ^ (part * 0x100000001B3ull) ^ (note * 0xC2B2AE3D27D4EB4Full);
}

// Expects phase in [0, 1). A triangle starts at -1 and peaks at phase 0.5. Noise gives 0 because
// render makes it itself.
float oscillate(Waveform w, double phase) {
  switch (w) {
    case Waveform::Sine:
      return float(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      return float(2.0 * phase - 1.0);
    case Waveform::Triangle:
      return float(1.0 - 4.0 * std::abs(phase - 0.5));
    case Waveform::Noise:
      break;
  }
  return 0;
}

float naturalLength(const SynthLayer& l) {
  if (l.length > 0) return l.length;
  return std::max(0.0f, l.envelope.attack) + std::max(0.0f, l.envelope.decay) +
         std::max(0.0f, l.envelope.release);
}

// Half a beat at tempo 120 gives 0.5 * 60 / 120 = 0.25 s. A result of 0 makes the callers skip the
// track.
float stepSeconds(const SynthTrack& t, float tempo) {
  return tempo > 0 && t.stepBeats > 0 ? t.stepBeats * 60.0f / tempo : 0.0f;
}

}  // namespace

float clipDuration(const SynthRecipe& r) {
  float d = r.duration;
  if (!(d > 0)) {  // also takes NaN
    d = 0;
    for (auto& l : r.layers) d = std::max(d, std::max(0.0f, l.offset) + naturalLength(l));
    for (auto& t : r.tracks) d = std::max(d, stepSeconds(t, r.tempo) * float(t.notes.size()));
  }
  return std::min(d, kMaxClipSeconds);
}

double soundingSeconds(const SynthRecipe& r) {
  const double duration = clipDuration(r);
  double sum = 0;
  for (auto& l : r.layers) {
    const double start = std::max(0.0f, l.offset);
    // A layer without a length fills the rest of the clip if the recipe sets a duration, else it
    // lasts as long as its envelope. The constructor uses the same rule, and the two must agree.
    const double total = l.length > 0 ? l.length : (r.duration > 0 ? duration - start : naturalLength(l));
    sum += std::clamp(std::min(total, duration - start), 0.0, duration);
  }
  for (auto& t : r.tracks) {
    const double step = stepSeconds(t, r.tempo);
    if (!(step > 0) || t.notes.empty()) continue;
    const double total = std::max(0.0f, t.gate) * step + std::max(0.0f, t.voice.envelope.release);
    sum += std::ceil(duration / step) * std::min(std::max(total, 1e-6), duration);
  }
  return sum;
}

Synthesis::Synthesis(const SynthRecipe& recipe, int sampleRate) : recipe_(recipe), rate_(sampleRate) {
  if (sampleRate < 1) throw std::invalid_argument("synthesize: sample rate must be positive");
  const SynthRecipe& r = recipe_;
  const float duration = clipDuration(r);
  // Beyond the limit the clip is silence (loading refuses such a recipe; code may not).
  if (!(soundingSeconds(r) <= kMaxSoundingSeconds)) {
    // sounds_ stays empty, so done() is true at once. The negated test also sends a NaN sum here.
    mix_.assign(size_t(std::llround(double(duration) * sampleRate)), 0.0f);
    return;
  }
  mix_.assign(size_t(std::llround(double(duration) * sampleRate)), 0.0f);

  // Layers first, then tracks, each in recipe order, so the sum is always taken the same way.
  for (size_t i = 0; i < r.layers.size(); ++i) {
    const SynthLayer& l = r.layers[i];
    const float start = std::max(0.0f, l.offset);
    const float total = l.length > 0 ? l.length : (r.duration > 0 ? duration - start : naturalLength(l));
    const float gate = std::max(0.0f, total - std::max(0.0f, l.envelope.release));
    // The pointer goes into recipe_, the member copy, so the caller's recipe may go away.
    sounds_.push_back({&l, start, total, gate, 1.0f, soundSeed(r.seed, i, 0)});
  }
  for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
    const SynthTrack& t = r.tracks[ti];
    const float step = stepSeconds(t, r.tempo);
    if (step <= 0 || t.notes.empty()) continue;
    const float gate = std::max(0.0f, t.gate) * step;
    const float total = gate + std::max(0.0f, t.voice.envelope.release);
    // The notes repeat until the clip ends: four notes of 0.25 s in a 3 s clip give 12 starts,
    // three passes. A rest still takes up its step.
    for (size_t k = 0; double(k) * step < duration; ++k) {
      const int note = t.notes[k % t.notes.size()];
      if (note <= SynthTrack::kRest) continue;
      const float scale = float(std::pow(2.0, note / 12.0));
      sounds_.push_back(
          {&t.voice, double(k) * step, total, gate, scale, soundSeed(r.seed, r.layers.size() + ti, k + 1)});
    }
  }
}

size_t Synthesis::advance(size_t frames) {
  size_t rendered = 0;
  // The extra 1 makes soundings that render nothing count towards the budget too. A sounding is
  // not split, so the total can overshoot.
  while (next_ < sounds_.size() && (rendered == 0 || rendered < frames))
    rendered += render(sounds_[next_++]) + 1;
  return rendered;
}

SampleBuffer Synthesis::finish() {
  while (!done()) render(sounds_[next_++]);
  SampleBuffer out;
  out.sampleRate = rate_;
  out.samples.reserve(mix_.size());
  for (float m : mix_) {
    float v = m * recipe_.gain;
    // NaN is taken out first, since clamp would pass it on to lround.
    v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    out.samples.push_back(int16_t(std::lround(v * 32767.0f)));
  }
  mix_.clear();
  return out;
}

size_t Synthesis::render(const Sounding& s) {
  std::vector<float>& mix = mix_;
  const int rate = rate_;
  const bool wrap = recipe_.loop;
  const SynthLayer& l = *s.layer;
  if (mix.empty() || s.total <= 0) return 0;
  const size_t count = size_t(std::llround(double(s.total) * rate));
  const size_t first = size_t(std::llround(s.start * rate));
  const double f0 = double(l.startFrequency) * s.pitchScale;
  const double f1 = double(l.endFrequency > 0 ? l.endFrequency : l.startFrequency) * s.pitchScale;
  // An exponential sweep needs a ratio, so both ends must be above zero, else it is linear.
  // Halfway from 100 to 400 it is at 200, a linear one at 250.
  const bool expo = l.sweep == SweepCurve::Exponential && f0 > 0 && f1 > 0;
  const double smoothing = l.lowPass > 0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * l.lowPass / rate) : 1.0;
  NoiseSource noise(s.seed);
  float noiseValue = noise.next();
  double phase = 0, filtered = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i;
    if (at >= mix.size()) {
      if (!wrap) return i;
      // In a looping clip the tail carries on at the start: with 100 frames, a sound that starts
      // at frame 90 puts its 11th frame at 0.
      at %= mix.size();
    }
    const double t = double(i) / rate;
    const double u = t / s.total;
    const double f = expo ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
    double v;
    if (l.wave == Waveform::Noise) {
      v = noiseValue;
    } else {
      v = oscillate(l.wave, phase);
    }
    phase += f / rate;
    const bool wrapped = phase >= 1.0;
    phase -= std::floor(phase);
    // Noise holds its value for one period of f: about ten samples for 2205 Hz at a rate of 22050.
    if (l.wave == Waveform::Noise && (f <= 0 || f >= rate || wrapped)) noiseValue = noise.next();
    filtered += smoothing * (v - filtered);
    mix[at] += float(filtered) * l.gain * s.layer->envelope.level(float(t), s.gate);
  }
  return count;
}

}  // namespace sw
