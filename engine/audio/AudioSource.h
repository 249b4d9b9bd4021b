#pragma once
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class Audio;
class AudioClip;
class AudioMixer;

// Plays one clip at a time into a mixer group. Volume, pitch and loop may change while it plays;
// the change is heard from the next frame.
class AudioSource : public Behaviour {
  SW_TYPE(AudioSource)

 public:
  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;  // playback speed: 2 plays an octave up in half the time
  bool loop = false;
  bool playWhenEnabled = false;
  AudioMixer* mixer = nullptr;  // none plays at the source's volume alone
  std::string group;            // the mixer group it plays into; empty (or unknown) for the master

  AudioSource() = default;
  ~AudioSource() override;

  // Plays the clip from its start, cutting off what was playing. Does nothing while disabled.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip while playing, else 0.
  float time() const;
  void setTime(float seconds);

  // Volume times the gain of the output group and the groups above it.
  float outputGain() const;
  // How many times play() has started the clip, for whoever watches what is heard.
  uint32_t plays() const { return plays_; }
  // The output's voice this source plays on; 0 before its first play.
  AudioVoiceId voice() const { return voice_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Audio;
  Audio* audio_ = nullptr;
  AudioVoiceId voice_ = 0;
  uint32_t plays_ = 0;
  mutable bool warnedGroup_ = false;
};

}  // namespace sw
