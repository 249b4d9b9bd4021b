/*
 * Turns the enable and disable callbacks into sound requests by name. Both go through one helper,
 * which drops the request when the name is empty or no audio manager exists.
 */
#include "game/presentation/ToggleSound.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/audio/SFXAudioManager.h"

namespace sw {

namespace {
void play(const std::string& name) {
  if (name.empty()) return;
  if (SFXAudioManager* s = SFXAudioManager::instance.get()) s->Play(name);
}
}  // namespace

void ToggleSound::onEnable() { play(enableSound); }
void ToggleSound::onDisable() { play(disableSound); }

SW_REGISTER(ToggleSound, Behaviour) {
  t.field("enableSound", &ToggleSound::enableSound);
  t.field("disableSound", &ToggleSound::disableSound);
}

}  // namespace sw
