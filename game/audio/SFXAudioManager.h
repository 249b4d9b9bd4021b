#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/audio/SoundLibrary.h"

namespace sw {

// The sound effects, asked for by name.
class SFXAudioManager : public SoundLibrary {
  SW_TYPE(SFXAudioManager)
 public:
  static Ref<SFXAudioManager> instance;

  // Restarts the sound from its beginning at full volume.
  void Play(const std::string& name);
  // A fade to silence over fadeTime seconds of game time, then a stop; made, not started.
  Routine FadeOut(std::string name, float fadeTime);

 protected:
  void onCreate() override { startUp(instance, this); }
};

}  // namespace sw
