#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/audio/Sound.h"

namespace sw {

class AudioMixer;

// What the two sound managers share: a designer list of named sounds, one audio source each, and
// lookup by exact name.
class SoundLibrary : public Behaviour {
  SW_TYPE(SoundLibrary)
 public:
  std::vector<Sound> sounds;
  AudioMixer* mixer = nullptr;
  std::string mixerGroup;  // the group of `mixer` every source plays into

  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name);

 protected:
  // The first entry of this name, or null after logging the "not found" warning.
  Sound* find(const std::string& name);
  // Registers this manager in `instance` and makes the sources; a second copy takes its whole
  // object out of play at once and removes it instead. Returns whether this one is the registered
  // manager.
  template <class M>
  bool startUp(Ref<M>& instance, M* self) {
    if (M* live = instance.get(); live && live != self) {
      removeDuplicate();
      return false;
    }
    instance = self;
    makeSources();
    return true;
  }

 private:
  void removeDuplicate();
  void makeSources();
};

}  // namespace sw
