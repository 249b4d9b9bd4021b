#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sw {

// Plays nothing but keeps every voice's place in its clip as time passes, so games and tests see
// sounds start and end as they would on a speaker.
class SilentAudioBackend : public AudioBackend {
 public:
  bool open() override { return true; }
  void close() override {}

  AudioBufferId createBuffer(const SampleBuffer& clip) override;
  bool needsSamples() const override { return false; }
  AudioBufferId createBufferOfLength(size_t frames, int sampleRate) override;
  void destroyBuffer(AudioBufferId buffer) override;
  AudioVoiceId createVoice() override;
  void destroyVoice(AudioVoiceId voice) override;

  void play(AudioVoiceId voice, AudioBufferId buffer, float gain, float pitch, bool loop) override;
  void stop(AudioVoiceId voice) override;
  void setGain(AudioVoiceId voice, float gain) override;
  void setPitch(AudioVoiceId voice, float pitch) override;
  void setLoop(AudioVoiceId voice, bool loop) override;
  void seek(AudioVoiceId voice, float seconds) override;

  bool isPlaying(AudioVoiceId voice) const override;
  float position(AudioVoiceId voice) const override;
  void advance(float seconds) override;

  // What a speaker would be given, for tests.
  float gain(AudioVoiceId voice) const;
  float pitch(AudioVoiceId voice) const;
  AudioBufferId bufferOf(AudioVoiceId voice) const;
  int liveVoices() const;

 private:
  struct Buffer {
    bool live = false;
    double frames = 0;
    int rate = 1;
  };
  struct Voice {
    bool live = false;
    bool playing = false;
    bool loop = false;
    AudioBufferId buffer = 0;
    double frame = 0;  // playback place in sample frames
    float gain = 1;
    float pitch = 1;
  };

  Voice* voice(AudioVoiceId id);
  const Voice* voice(AudioVoiceId id) const;
  const Buffer* buffer(AudioBufferId id) const;

  std::vector<Buffer> buffers_;  // id - 1
  std::vector<Voice> voices_;    // id - 1
};

}  // namespace sw
