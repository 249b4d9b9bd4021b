#pragma once
#include <cstddef>
#include <cstdint>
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
//
// Clips are synthesised only for an output that plays samples, and never before the first frame
// is shown. From the second frame on, each frame makes a budget of sound: first that of clips
// played before they were made (they count as playing meanwhile and start where they would have
// got to), then the content's other clips in turn, so that they are ready when first played.
class Audio : public Subsystem {
 public:
  explicit Audio(World& world);
  ~Audio() override;

  // Sample frames of sound synthesised per frame.
  static constexpr size_t kPrepareBudget = 32768;

  // First in the frame, so that time already gone is not charged to sounds started in it.
  int priority() const override { return -1000; }

  // Installs a sound output; null puts the silent one back. Sounds that were playing go on from the
  // same place. An output that fails to open is replaced by the silent one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() const { return *backend_; }

  // Moves playback on by the real time since the last frame, then makes the frame's sound.
  void beginFrame() override;
  // Hands every voice its source's current gain, pitch and loop.
  void update(float) override;

  // Used by AudioSource.
  void start(AudioSource& source);
  void stop(AudioSource& source);
  void release(AudioSource& source);
  // Seconds into the clip of a source played before its clip was made; negative for any other.
  double waitedFor(const AudioSource& source) const;
  void setWaited(AudioSource& source, double clipSeconds);

 private:
  struct ClipBuffer {
    const AudioClip* clip;
    uint32_t revision;
    AudioBufferId id;
  };

  struct Waiting {
    AudioSource* source;
    double since;  // real time of the play
  };

  AudioBufferId bufferFor(AudioClip& clip);
  void startVoice(AudioSource& source, AudioBufferId buffer);
  void dropOutput();
  void makeSound();
  // Spends the frame's budget on the clip; true when it is made.
  bool spend(AudioClip& clip, size_t& budget);
  void startWaited(const Waiting& w);
  std::vector<Waiting>::iterator waitOf(const AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // sources that have a voice, in the order they first played
  std::vector<ClipBuffer> buffers_;
  std::vector<Waiting> waiting_;    // in the order they were played
  std::vector<AudioClip*> unmade_;  // the content's clips, listed at the first making, last first
  bool listed_ = false;
  uint64_t frames_ = 0;
  double lastTime_;
};

}  // namespace sw
