#pragma once
#include <vector>

#include "engine/audio/SynthLayer.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A line of notes played by one instrument, one note per step, repeated to fill the clip.
struct SynthTrack {
  SW_RECORD()

  static constexpr int kRest = -100;  // any note at or below this is a silent step

  // The instrument: its frequencies are the pitch of note 0; its offset and length are unused.
  SynthLayer voice;
  std::vector<int> notes;  // semitones from the instrument's pitch
  float stepBeats = 0.5f;  // length of a step in beats
  float gate = 0.8f;       // part of a step the note is held before its release
};

}  // namespace sw
