/*
 * Deals melee damage to the enemies in range and paces a delayed strike sound. MyCollisions sets
 * the sound flag by whether it found enemies; onUpdate counts time while the flag is up, then
 * plays the strike and clears both.
 */
#include "game/towers/DamageTower.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/enemies/EnemyHealthManager.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
void playStrike() {
  if (auto* s = SFXAudioManager::instance.get()) s->Play("TowerMeleeAttack");
}
}  // namespace

void DamageTower::onUpdate() {
  TowersDefault::onUpdate();
  // With a frequency of 1.5 and 1.2 left from earlier hits, the next strike sounds after 0.3
  // seconds more.
  if (playMelleTowerSFX) timer += world().deltaTime();
  // A miss clears the flag but keeps the timer, so the next hit resumes from where it stood.
  if (timer >= SFXFrequency) {
    playStrike();
    playMelleTowerSFX = false;
    timer = 0;
  }
  if (powerUpFx) powerUpFx->setActive(powerdUp);
}

void DamageTower::MyTriggerEffect() {
  if (!EnemiesInRange().empty()) playStrike();
}

void DamageTower::MyCollisions() {
  const auto& found = EnemiesInRange();
  for (Collider* c : found) {
    // A collider without EnemyHealthManager is not hurt here, yet the number still floats over it.
    if (auto* health = c->gameObject().getComponent<EnemyHealthManager>()) health->HurtEnemy(TowerDamage);
    FloatingTxt(TowerDamage, c->transform(), "-", Color32::white());
  }
  playMelleTowerSFX = !found.empty();
}

SW_REGISTER(DamageTower, TowersDefault) {
  t.field("SFXFrequency", &DamageTower::SFXFrequency).range(0, ranges::kDuration);
  t.field("powerUpFx", &DamageTower::powerUpFx);
}

}  // namespace sw
