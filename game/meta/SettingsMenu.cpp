/*
 * Passes a menu's volume and quality choices straight on to the audio mixer and the app, keeping
 * no copy of either.
 */
#include "game/meta/SettingsMenu.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

void SettingsMenu::SetVolume(float volume) {
  // NaN, infinity or an unset mixer makes the call do nothing, and the earlier volume stays.
  if (audioMixer && std::isfinite(volume)) audioMixer->setFloat("Volume", volume);
}

void SettingsMenu::SetQuality(int qualityIndex) { world().system<App>().setQualityLevel(qualityIndex, true); }

SW_REGISTER(SettingsMenu, Behaviour) {
  t.field("audioMixer", &SettingsMenu::audioMixer);
  t.method("SetVolume", &SettingsMenu::SetVolume);
  t.method("SetQuality", &SettingsMenu::SetQuality);
}

}  // namespace sw
