#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/audio/SampleBuffer.h"

namespace sw {

using AudioBufferId = uint32_t;  // 0 is no buffer
using AudioVoiceId = uint32_t;   // 0 is no voice

// What the audio subsystem needs of a sound output. Clips are handed over once as buffers; voices
// play one buffer at a time. Calls with an unknown id do nothing (queries give false or 0).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // False when no output can be had; the game then runs as if silent.
  virtual bool open() = 0;
  virtual void close() = 0;

  virtual AudioBufferId createBuffer(const SampleBuffer& clip) = 0;
  // An output that only keeps time answers false, and is handed clips by their length alone, so
  // that nothing is synthesised for it.
  virtual bool needsSamples() const { return true; }
  // A clip of silence of that many frames.
  virtual AudioBufferId createBufferOfLength(size_t frames, int sampleRate) {
    SampleBuffer quiet;
    quiet.samples.assign(frames, 0);
    quiet.sampleRate = sampleRate;
    return createBuffer(quiet);
  }
  // Voices playing the buffer stop.
  virtual void destroyBuffer(AudioBufferId buffer) = 0;

  virtual AudioVoiceId createVoice() = 0;
  virtual void destroyVoice(AudioVoiceId voice) = 0;

  // Plays the buffer from its start. Pitch scales the playback speed.
  virtual void play(AudioVoiceId voice, AudioBufferId buffer, float gain, float pitch, bool loop) = 0;
  // Stops and rewinds to the start.
  virtual void stop(AudioVoiceId voice) = 0;
  virtual void setGain(AudioVoiceId voice, float gain) = 0;
  virtual void setPitch(AudioVoiceId voice, float pitch) = 0;
  virtual void setLoop(AudioVoiceId voice, bool loop) = 0;
  // Seconds into the buffer, for a playing voice.
  virtual void seek(AudioVoiceId voice, float seconds) = 0;

  virtual bool isPlaying(AudioVoiceId voice) const = 0;
  virtual float position(AudioVoiceId voice) const = 0;

  // Called once a frame with the real time that passed. A device that plays on its own clock may
  // ignore it.
  virtual void advance(float seconds) = 0;
};

}  // namespace sw
