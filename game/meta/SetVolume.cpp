/*
 * Turns a slider level into decibels for a mixer and keeps the plain level in the preferences
 * under the same key. At start both levels are read back, shown on their sliders and sent down the
 * same path as a later change, so sliders, mixers and preferences begin in step.
 */
#include "game/meta/SetVolume.h"

#include <cmath>

#include "engine/app/Preferences.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"

namespace sw {

float SetVolume::decibelsFor(float v) {
  // Minus infinity would be silence too, but no file can keep it.
  if (!(v > 0)) return kSilentDb;
  // A level of 1 gives 0 dB, 0.5 about -6 dB and the default 0.75 about -2.5 dB.
  return 20.0f * std::log10(v);
}

void SetVolume::apply(AudioMixer* mixer, const char* key, float v) {
  // NaN and infinity stop here, before the mixer or the preferences are touched, so the last good
  // level stays in both.
  if (!std::isfinite(v)) {
    Log::warning(std::string("SetVolume: ") + key + " cannot take a level that is not a number");
    return;
  }
  if (mixer) mixer->setFloat(key, decibelsFor(v));
  // The level is kept rather than its decibels, because onStart puts it straight back on the
  // slider.
  world().system<Preferences>().setFloat(key, v);
}

void SetVolume::SetSFXLevel(float v) { apply(SFXMixer, "SFXVolume", v); }
void SetVolume::SetMusicLevel(float v) { apply(MusicMixer, "MusicVolume", v); }

void SetVolume::onStart() {
  auto& prefs = world().system<Preferences>();
  float sfx = prefs.getFloat("SFXVolume", kDefaultLevel);
  float music = prefs.getFloat("MusicVolume", kDefaultLevel);
  // The slider raises its change only when its value moves; the mixer needs the level either way.
  if (SFXSlider) SFXSlider->setValueSilently(sfx);
  // Read back from the slider, so that the mixer gets the level the slider shows.
  SetSFXLevel(SFXSlider ? SFXSlider->value() : sfx);
  if (MusicSlider) MusicSlider->setValueSilently(music);
  SetMusicLevel(MusicSlider ? MusicSlider->value() : music);
}

SW_REGISTER(SetVolume, Behaviour) {
  t.field("SFXMixer", &SetVolume::SFXMixer);
  t.field("SFXSlider", &SetVolume::SFXSlider);
  t.field("MusicMixer", &SetVolume::MusicMixer);
  t.field("MusicSlider", &SetVolume::MusicSlider);
  t.method("SetSFXLevel", &SetVolume::SetSFXLevel);
  t.method("SetMusicLevel", &SetVolume::SetMusicLevel);
}

}  // namespace sw
