#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "game/audio/SoundLibrary.h"

namespace sw {

// The scene music, asked for by name.
class MusicAudioManager : public SoundLibrary {
  SW_TYPE(MusicAudioManager)
 public:
  static Ref<MusicAudioManager> instance;

  // Plays from the beginning at the source's configured volume.
  void Play(const std::string& name);

 protected:
  void onCreate() override { startUp(instance, this); }
};

}  // namespace sw
