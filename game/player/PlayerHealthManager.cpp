/*
 * Watches the shared health value each update instead of being told of damage: onCreate fills it,
 * other code changes it, and onUpdate announces a death or cuts overheal. The playerIsDead flag
 * keeps one death from being announced again until something clears it. The hurt flash and the
 * invincibility are routines that switch something on, wait and switch it off, while the updates
 * go on.
 */
#include "game/player/PlayerHealthManager.h"

#include "engine/app/Analytics.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/player/PlayerHealthBar.h"
#include "game/presentation/PlayerNumber.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
constexpr float kHurtFlashSeconds = 0.1f;

// With no live sound manager the sound is skipped, so callers need no check of their own.
void playSound(const char* name) {
  if (auto* s = SFXAudioManager::instance.get()) s->Play(name);
}
}  // namespace

// The flag and the health live in shared assets, so both are reset here; a flag left true would
// keep the next death from being noticed.
void PlayerHealthManager::onCreate() {
  if (playerIsDead) playerIsDead->Value = false;
  if (currentHealth && maxHealth) currentHealth->RuntimeValue = maxHealth->RuntimeValue;
  if (_healthTxt && currentHealth) _healthTxt->text = playerNumber(world(), currentHealth->RuntimeValue);
  // The hero's own material, so that the hurt flash lights the hero alone.
  renderer = modelGeo ? modelGeo->getComponent<Renderer>() : nullptr;
  newMat = renderer ? &renderer->material() : nullptr;
  // The field has the same name as its type, so the word class is needed to name the type here.
  PlayerHealthBar = gameObject().getComponentInChildren<class PlayerHealthBar>(true);
}

void PlayerHealthManager::onUpdate() {
  if (!currentHealth || !maxHealth || !playerIsDead) return;
  if (currentHealth->RuntimeValue <= 0 && !playerIsDead->Value) {
    Log::info("playerdied");
    playSound("Defeat");
    world().system<Analytics>().customEvent("Player Died", {{"Level", world().activeSceneName()}});
    if (PlayerDeath) PlayerDeath->Raise();
    // Set only after PlayerDeath is raised: its listeners still read the old false, and any value
    // they give the flag is overwritten here.
    playerIsDead->Value = true;
  }
  // Overheal lasts until here, the next frame step after it happened.
  if (currentHealth->RuntimeValue > maxHealth->RuntimeValue) {
    // At 110 of 100 the value drops to 100, and the bar is redrawn because its number may still
    // read 110.
    currentHealth->RuntimeValue = maxHealth->RuntimeValue;
    if (PlayerHealthBar) PlayerHealthBar->UpdateHealthBar();
  }
}

void PlayerHealthManager::PlayerDmgFX() { startRoutine(HurtFlash()); }

// Overlapping flashes share one keyword, so the earliest to end puts the light out for all.
Routine PlayerHealthManager::HurtFlash() {
  if (renderer) renderer->enableKeyword(Material::kEmission);
  co_await waitSeconds(kHurtFlashSeconds);
  if (renderer) renderer->disableKeyword(Material::kEmission);
}

void PlayerHealthManager::Revive() {
  // The health must be above zero before the dead flag is cleared, or the next update would count
  // a second death.
  if (currentHealth && maxHealth) currentHealth->RuntimeValue = maxHealth->RuntimeValue;
  playSound("PlayerRevive");
}

void PlayerHealthManager::Invincibility() {
  startRoutine(Invincible());
  Log::info("doing a thing");
}

// Each call runs on its own: the earliest still running one switches the shield off.
Routine PlayerHealthManager::Invincible() {
  // Called at 0 s and again at 2 s, the shield goes off at 3 s, not at 5 s.
  if (isPlayerInvincible) isPlayerInvincible->Value = true;
  co_await waitSeconds(kInvincibleSeconds);
  if (isPlayerInvincible) isPlayerInvincible->Value = false;
}

SW_REGISTER(PlayerHealthManager, Behaviour) {
  t.field("maxHealth", &PlayerHealthManager::maxHealth).range(1, ranges::kAmount).required();
  t.field("currentHealth", &PlayerHealthManager::currentHealth).range(0, ranges::kAmount).required();
  t.field("_healthTxt", &PlayerHealthManager::_healthTxt);
  t.field("PlayerDeath", &PlayerHealthManager::PlayerDeath).required();
  t.field("modelGeo", &PlayerHealthManager::modelGeo);
  t.field("playerIsDead", &PlayerHealthManager::playerIsDead).required();
  t.field("isPlayerInvincible", &PlayerHealthManager::isPlayerInvincible).required();
  t.method("PlayerDmgFX", &PlayerHealthManager::PlayerDmgFX);
  t.method("Revive", &PlayerHealthManager::Revive);
  t.method("Invincibility", &PlayerHealthManager::Invincibility);
}

}  // namespace sw
