/*
 * Declares the sound backend that drives OpenAL directly. It owns one device, one context and the
 * OpenAL objects created in them, and releases whatever is left when it is closed or destroyed.
 */
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sw {

// Sound through OpenAL (on the web, a WebAudio context underneath). Our buffer and voice ids are
// OpenAL's own names, which are never 0.
class OpenAlAudioBackend : public AudioBackend {
 public:
  ~OpenAlAudioBackend() override;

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
  // Empty because OpenAL plays a started source on its own clock.
  void advance(float) override {}

 private:
  bool knownVoice(AudioVoiceId v) const;
  bool knownBuffer(AudioBufferId b) const;

  // Between calls the device and context are either both set or both null, so the methods test
  // only context_.
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  // Holds the names still alive; a name leaves its list when it is deleted, and ids are checked
  // against these lists.
  std::vector<ALuint> buffers_;
  std::vector<ALuint> voices_;
};

}  // namespace sw
