/*
 * Checks synthesis by measuring the samples it produces: length, peaks, zero crossings and energy
 * over chosen windows. Helpers build recipes with a flat envelope, so that each test varies one
 * property and the rest stays out of the measurement. Later tests cover how sounds are mixed,
 * clamped and wrapped for loops. The last one checks that Synthesis, advanced in pieces until done
 * and then finished, gives the same samples as one synthesize call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/Synthesis.h"
#include "engine/audio/Synthesizer.h"
#include "tests/audio/SignalProbe.h"

using namespace sw;
using sw::test::SignalProbe;

namespace {

// With no attack, decay or release and a sustain of 1, the level is full from the first sample. A
// length of 0 lets the layer sound to the end of the clip.
SynthLayer tone(Waveform w, float hz, float length = 0) {
  SynthLayer l;
  l.wave = w;
  l.startFrequency = hz;
  l.envelope = {0, 0, 1, 0};  // flat, so only the oscillator shows
  l.length = length;
  return l;
}

SynthRecipe oneLayer(SynthLayer l, float duration) {
  SynthRecipe r;
  r.layers.push_back(l);
  r.duration = duration;
  return r;
}

}  // namespace

TEST(Synthesizer, ClipLength) {
  SynthLayer blip;  // attack 0.01 + decay 0.2
  SynthLayer late = blip;
  // An offset moves the end as well: 0.5 + 0.21 makes the 0.71 s expected below for a clip without
  // a set duration.
  late.offset = 0.5f;
  SynthTrack line;
  line.notes = {0, 2, 4, 5, 7, 9, 11, 12};  // 8 half-beat steps at 120 bpm: 2 s
  struct Case {
    const char* name;
    SynthRecipe recipe;
    int rate;
    size_t samples;
  } cases[] = {
      {"set duration", oneLayer(blip, 0.5f), 22050, 11025},
      {"other rate", oneLayer(blip, 0.5f), 44100, 22050},
      {"fits the envelope", oneLayer(blip, 0), 22050, size_t(std::lround(0.21 * 22050))},
      {"fits an offset layer", oneLayer(late, 0), 22050, size_t(std::lround(0.71 * 22050))},
      {"one track pass", SynthRecipe{{}, {line}, 0, 120, 1, true, 1}, 22050, 2 * 22050},
      {"capped", oneLayer(blip, 1000), 8000, size_t(kMaxClipSeconds * 8000)},
      {"nothing", SynthRecipe{}, 22050, 0},
  };
  for (auto& c : cases) {
    SampleBuffer b = synthesize(c.recipe, c.rate);
    EXPECT_EQ(b.samples.size(), c.samples) << c.name;
    EXPECT_EQ(b.sampleRate, c.rate) << c.name;
    EXPECT_NEAR(b.length(), double(c.samples) / c.rate, 1e-6) << c.name;
  }
  // A rate of 0 is refused with an exception, unlike an empty recipe, which gives an empty buffer.
  EXPECT_THROW(synthesize(oneLayer(blip, 1), 0), std::invalid_argument);
}

TEST(Synthesizer, EveryWaveformSoundsAndGainScalesIt) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle, Waveform::Noise}) {
    SynthLayer l = tone(w, 300);
    l.gain = 0.5f;
    SampleBuffer b = synthesize(oneLayer(l, 0.2f));
    SignalProbe p{b};
    EXPECT_GT(p.peak(0, 0.2), 0.4 * 32767) << int(w);
    // Half gain must stay within half of full scale; the extra 1 allows for rounding to whole
    // samples.
    EXPECT_LE(p.peak(0, 0.2), 0.5 * 32767 + 1) << int(w);
    // A 300 Hz tone crosses zero about 120 times in 0.2 s, so 20 is a loose bound that proves
    // movement and not pitch.
    EXPECT_GT(p.crossings(0, 0.2), 20) << int(w);
    l.gain = 0;
    EXPECT_EQ(SignalProbe{synthesize(oneLayer(l, 0.2f))}.peak(0, 0.2), 0) << int(w);
  }
}

TEST(Synthesizer, PitchOfAToneAndOfNotes) {
  SampleBuffer a = synthesize(oneLayer(tone(Waveform::Sine, 440), 1));
  EXPECT_NEAR(SignalProbe{a}.frequency(0, 1), 440, 2);

  SynthRecipe music;
  music.tempo = 60;  // one-second steps
  SynthTrack t;
  t.voice = tone(Waveform::Triangle, 220);
  t.stepBeats = 1;
  t.gate = 1;
  // Notes are semitones above the voice's start frequency: 12 doubles 220 Hz to 440, and 7 gives
  // about 329.6 Hz.
  t.notes = {0, 12, 7, SynthTrack::kRest};
  music.tracks.push_back(t);
  SampleBuffer b = synthesize(music);
  SignalProbe p{b};
  // The closing rest takes up its step like a note, so the clip lasts four seconds and not three.
  ASSERT_EQ(b.samples.size(), 4u * 22050);
  // The windows stay 0.05 s inside each step, so a neighbouring note cannot add crossings.
  EXPECT_NEAR(p.frequency(0.05, 0.95), 220, 3);
  EXPECT_NEAR(p.frequency(1.05, 1.95), 440, 3);
  EXPECT_NEAR(p.frequency(2.05, 2.95), 220 * std::pow(2.0, 7 / 12.0), 3);
  EXPECT_EQ(p.peak(3.0, 4.0), 0);
}

TEST(Synthesizer, EnvelopeShape) {
  SynthLayer l = tone(Waveform::Sine, 500);
  l.envelope = {0.1f, 0.2f, 0.5f, 0.2f};  // up by 0.1, down to half by 0.3, released from 0.8
  SampleBuffer b = synthesize(oneLayer(l, 1));
  SignalProbe p{b};
  // Peaks over one period (2 ms) around each moment.
  auto at = [&](double t) { return p.peak(t - 0.001, t + 0.001); };
  const int full = at(0.1);
  EXPECT_GT(full, 0.95 * 32767);
  EXPECT_LT(at(0.01), 0.15 * full);                          // rising
  EXPECT_NEAR(at(0.05), 0.5 * full, 0.04 * full);            // halfway up
  // Halfway from 1 down to the sustain of 0.5 is 0.75. Halfway through the release from 0.5 to 0
  // gives the 0.25 checked further down.
  EXPECT_NEAR(at(0.2), 0.75 * full, 0.04 * full);            // halfway down
  EXPECT_NEAR(p.peak(0.31, 0.79), 0.5 * full, 0.02 * full);  // held
  EXPECT_NEAR(at(0.9), 0.25 * full, 0.04 * full);            // half released
  EXPECT_LT(p.peak(0.99, 1.0), 0.04 * full);

  // Attack and decay alone: the sound dies after them even in a longer clip.
  l.envelope = {0.01f, 0.1f, 0, 0};
  SignalProbe q{synthesize(oneLayer(l, 0.5f))};
  EXPECT_GT(q.peak(0, 0.05), 0.5 * 32767);
  // The envelope is over at 0.11 s, and starting at 0.12 leaves a small margin before exact
  // silence is expected.
  EXPECT_EQ(q.peak(0.12, 0.5), 0);
}

TEST(Synthesizer, SweepDirectionAndCurve) {
  struct Case {
    float from, to;
    SweepCurve curve;
    double midHz;  // frequency halfway through
  } cases[] = {
      {200, 2000, SweepCurve::Linear, 1100},
      {200, 2000, SweepCurve::Exponential, std::sqrt(200.0 * 2000.0)},
      {2000, 200, SweepCurve::Linear, 1100},
      {2000, 200, SweepCurve::Exponential, std::sqrt(200.0 * 2000.0)},
  };
  for (auto& c : cases) {
    SynthLayer l = tone(Waveform::Sine, c.from);
    l.endFrequency = c.to;
    l.sweep = c.curve;
    SampleBuffer b = synthesize(oneLayer(l, 1));
    SignalProbe p{b};
    // The outer quarters show the direction: a linear sweep from 200 to 2000 Hz averages 425 Hz in
    // the first and 1775 Hz in the last, well over the factor of 2 asked for.
    const int early = p.crossings(0, 0.25), late = p.crossings(0.75, 1);
    if (c.to > c.from)
      EXPECT_GT(late, 2 * early) << c.from << "->" << c.to;
    else
      EXPECT_GT(early, 2 * late) << c.from << "->" << c.to;
    // In a window of 0.04 s one crossing counts for 12.5 Hz, so the tolerance of 8 percent leaves
    // room for a few at 632 Hz.
    EXPECT_NEAR(p.frequency(0.48, 0.52), c.midHz, 0.08 * c.midHz)
        << c.from << "->" << c.to << " " << int(c.curve);
  }
}

TEST(Synthesizer, OffsetAndLengthPlaceALayer) {
  SynthLayer l = tone(Waveform::Square, 400, 0.2f);
  l.offset = 0.3f;
  SignalProbe p{synthesize(oneLayer(l, 1))};
  // The silent windows end 1 ms before the layer starts at 0.3 s and begin 1 ms after it ends at
  // 0.5 s, so rounding to a sample cannot fail them.
  EXPECT_EQ(p.peak(0, 0.299), 0);
  EXPECT_GT(p.peak(0.3, 0.5), 30000);
  EXPECT_EQ(p.peak(0.501, 1), 0);
}

TEST(Synthesizer, LowPassTakesTheEdgeOff) {
  SynthLayer l = tone(Waveform::Square, 1500);
  SampleBuffer raw = synthesize(oneLayer(l, 0.5f));
  // The cutoff lies below the tone's own 1500 Hz, so the fundamental is weakened along with the
  // harmonics and the total energy drops sharply.
  l.lowPass = 300;
  SampleBuffer soft = synthesize(oneLayer(l, 0.5f));
  EXPECT_LT(SignalProbe{soft}.energy(0.1, 0.5), 0.2 * SignalProbe{raw}.energy(0.1, 0.5));
  EXPECT_GT(SignalProbe{soft}.peak(0.1, 0.5), 0);
}

TEST(Synthesizer, NoiseFollowsTheSeed) {
  SynthRecipe r = oneLayer(tone(Waveform::Noise, 0), 0.1f);
  // Two runs of one recipe must agree sample for sample; noise depends on the seed and on no state
  // left from an earlier run.
  SampleBuffer a = synthesize(r), b = synthesize(r);
  EXPECT_EQ(a.samples, b.samples);
  r.seed = 2;
  EXPECT_NE(synthesize(r).samples, a.samples);
}

TEST(Synthesizer, LoudMixesClipInsteadOfWrapping) {
  SynthLayer l = tone(Waveform::Sine, 100);
  // Eight times full scale does not fit in a 16-bit sample. Without a clamp the value would wrap
  // and turn negative within the first half period.
  l.gain = 8;
  SampleBuffer b = synthesize(oneLayer(l, 0.01f));
  // First half period of a sine: all positive, flattened at the top.
  size_t half = size_t(22050 / 200);
  // Sample 0 is skipped because a sine starts at zero. Half a period of 100 Hz is 110.25 samples,
  // so indices 1 to 109 all lie in the positive half.
  for (size_t i = 1; i < half; ++i) ASSERT_GT(b.samples[i], 0) << i;
  EXPECT_EQ(SignalProbe{b}.peak(0, 0.01), 32767);
}

TEST(Synthesizer, LoopingMusicWrapsItsTailIntoTheStart) {
  SynthRecipe r;
  r.tempo = 120;
  SynthTrack t;
  t.voice = tone(Waveform::Saw, 330);
  t.voice.envelope = {0.01f, 0.05f, 0.6f, 0.1f};
  // Two quarter-second steps; the note is held to the clip's end and released past it.
  t.notes = {SynthTrack::kRest, 0};
  t.gate = 1;
  r.tracks.push_back(t);
  // Without looping the opening rest stays silent, because the release past the clip's end is cut
  // off.
  EXPECT_EQ(SignalProbe{synthesize(r)}.peak(0, 0.2), 0);
  r.loop = true;
  SampleBuffer looped = synthesize(r);
  ASSERT_EQ(looped.samples.size(), size_t(22050 / 2));
  // The last note's release of 0.1 s now falls on the start of the clip, under the rest. By 0.11 s
  // it has died away, so the remainder of the rest is silent again.
  EXPECT_GT(SignalProbe{looped}.peak(0, 0.05), 5000);
  EXPECT_EQ(SignalProbe{looped}.peak(0.11, 0.25), 0);
}

TEST(Synthesizer, MakingAClipInPiecesGivesTheSameSamples) {
  SynthRecipe r;
  r.tempo = 150;
  // Looping brings the wrapped tail into the comparison; the filtered noise brings in state that
  // has to carry over from one piece to the next.
  r.loop = true;
  r.gain = 0.7f;
  SynthLayer hiss = tone(Waveform::Noise, 3000);
  hiss.lowPass = 1500;
  hiss.envelope = {0.01f, 0.3f, 0, 0};
  r.layers = {hiss, tone(Waveform::Saw, 220, 0.4f)};
  SynthTrack t;
  t.voice = tone(Waveform::Triangle, 330);
  t.voice.envelope = {0.01f, 0.05f, 0.6f, 0.2f};
  t.notes = {0, 4, SynthTrack::kRest, 7, 12};
  r.tracks.push_back(t);
  const SampleBuffer whole = synthesize(r);
  ASSERT_GT(whole.samples.size(), 0u);
  // The sizes run from the smallest possible request, through one that needs many calls, to one
  // larger than the whole clip.
  for (size_t piece : {size_t(1), size_t(700), size_t(1) << 20}) {
    Synthesis s(r, 22050);
    int steps = 0;
    while (!s.done()) {
      // Progress on each call is what lets the loop end, so advance must not return 0 while work
      // is left.
      EXPECT_GT(s.advance(piece), 0u);
      ++steps;
    }
    EXPECT_EQ(s.finish().samples, whole.samples) << piece;
    if (piece == 1) {
      // Even a request for one sample completes a whole sound, so the budget is a point to stop
      // after and not a hard limit. The rest among the five notes costs no step.
      EXPECT_EQ(steps, 2 + 4) << "one sound at a time: two layers and four notes";
    }
  }
}
