#pragma once
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// Level over the life of one sound. With sustain 0 and no release it is a plain attack/decay shape;
// otherwise the sustain level is held until the sound's gate, then released to silence.
struct SynthEnvelope {
  SW_RECORD()

  float attack = 0.01f;  // seconds from silence to full level
  float decay = 0.2f;    // seconds from full level down to the sustain level
  float sustain = 0;     // level held after the decay, 0..1
  float release = 0;     // seconds from the gate to silence

  // Level at `t` seconds into a sound whose gate (note-off) comes at `gate` seconds.
  float level(float t, float gate) const {
    if (t < 0) return 0;
    if (t < gate) return held(t);
    if (release <= 0) return 0;
    float r = (t - gate) / release;
    return r >= 1 ? 0 : held(gate) * (1 - r);
  }

 private:
  float held(float t) const {
    if (t < attack) return t / attack;  // attack > 0 here, since t >= 0
    float d = t - attack;
    if (d < decay) return 1 - (1 - sustain) * (d / decay);
    return sustain;
  }
};

}  // namespace sw
