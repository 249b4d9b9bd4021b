#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class AudioMixer;

// The master volume and the graphics quality.
class SettingsMenu : public Behaviour {
  SW_TYPE(SettingsMenu)
 public:
  AudioMixer* audioMixer = nullptr;

  // Decibels as they come.
  void SetVolume(float volume);
  void SetQuality(int qualityIndex);
};

}  // namespace sw
