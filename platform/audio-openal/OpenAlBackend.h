#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sw {

// Sound through the system's OpenAL device. Opening fails, and the game stays silent, when no
// device can be had (a machine without a sound card).
class OpenAlBackend : public AudioBackend {
 public:
  ~OpenAlBackend() override;

  bool open() override;
  void close() override;

  AudioBufferId createBuffer(const SampleBuffer& clip) override;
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
  void advance(float) override {}

 private:
  // OpenAL names by id - 1; 0 marks a freed slot.
  unsigned source(AudioVoiceId v) const;
  unsigned buffer(AudioBufferId b) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> sources_;
};

}  // namespace sw
