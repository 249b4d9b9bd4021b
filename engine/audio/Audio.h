#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Subsystem.h"

namespace sw {

class AudioClip;
class AudioSource;

// Owns the sound output and keeps the sources' voices in step with them. Playback runs on real
// time, so sounds carry on while the game is paused. The output is silent until a front-end
// installs a device with setBackend.
class Audio : public Subsystem {
 public:
  explicit Audio(World& world);
  ~Audio() override;

  // First in the frame, so that time already gone is not charged to sounds started in it.
  int priority() const override { return -1000; }

  // Installs a sound output; null puts the silent one back. Sounds that were playing go on from the
  // same place. An output that fails to open is replaced by the silent one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() const { return *backend_; }

  // Moves playback on by the real time since the last frame.
  void beginFrame() override;
  // Hands every voice its source's current gain, pitch and loop.
  void update(float) override;

  // Used by AudioSource.
  void start(AudioSource& source);
  void release(AudioSource& source);

 private:
  struct ClipBuffer {
    const AudioClip* clip;
    uint32_t revision;
    AudioBufferId id;
  };

  AudioBufferId bufferFor(AudioClip& clip);
  void dropOutput();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // sources that have a voice, in the order they first played
  std::vector<ClipBuffer> buffers_;
  double lastTime_;
};

}  // namespace sw
