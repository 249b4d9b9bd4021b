#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class AudioMixer;
class Slider;

// The effects and music volume sliders: levels go to the mixers in decibels and are kept between
// runs.
class SetVolume : public Behaviour {
  SW_TYPE(SetVolume)
 public:
  static constexpr float kDefaultLevel = 0.75f;

  AudioMixer* SFXMixer = nullptr;
  Slider* SFXSlider = nullptr;
  AudioMixer* MusicMixer = nullptr;
  Slider* MusicSlider = nullptr;

  void SetSFXLevel(float sliderValue);
  void SetMusicLevel(float sliderValue);

  // 20 log10(v) in single precision; silence for 0 and below.
  static float decibelsFor(float sliderValue);

 protected:
  void onStart() override;

 private:
  void apply(AudioMixer* mixer, const char* key, float sliderValue);
};

}  // namespace sw
