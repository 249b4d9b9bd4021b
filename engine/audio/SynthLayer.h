#pragma once
#include "engine/audio/SynthEnvelope.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class SweepCurve { Linear, Exponential };

// One voice of a sound: an oscillator swept from one frequency to another under an envelope.
struct SynthLayer {
  SW_RECORD()

  Waveform wave = Waveform::Sine;
  // For noise the frequency is how often a new random value is drawn; 0 draws one every sample.
  float startFrequency = 440;
  float endFrequency = 0;  // 0 keeps the start frequency
  SweepCurve sweep = SweepCurve::Linear;
  SynthEnvelope envelope;
  float gain = 1;
  float lowPass = 0;  // cutoff in Hz of a one-pole low-pass; 0 leaves the layer unfiltered
  float offset = 0;   // seconds from the start of the clip
  // Seconds the layer sounds, release included. 0 lasts to the end of the clip, or, in a clip of no
  // set duration, for the attack, decay and release.
  float length = 0;
};

}  // namespace sw
