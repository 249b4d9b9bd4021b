/*
 * Keeps a tower's health from its enabling to its fall. Hits only lower the number and the bar;
 * onUpdate then notices a health of 0 or less and calls Death, which spawns the leftovers,
 * switches the tower off, refunds its cost and uncovers the ruins below. Enabling the tower again
 * starts it at full health.
 */
#include "game/towers/TowerHealth.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/HealthBar.h"
#include "game/presentation/FloatingText.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
constexpr float kHurtFlashSeconds = 0.1f;
constexpr float kPickupLift = 1;
}  // namespace

void TowerHealth::onStart() {
  if (!model) return;
  // The tower's own copy, so that its flash touches no other object of the template's material.
  renderer = model->getComponent<Renderer>();
  newMat = renderer ? &renderer->material() : nullptr;
}

void TowerHealth::onEnable() {
  _currentHealth = myMaxHealth;
  if (HealthBar* b = bar()) b->SetMaxHealth(myMaxHealth);
}

void TowerHealth::onUpdate() {
  // Death switches the object off, which ends these frame steps, so one fall is not paid for
  // twice.
  if (_currentHealth <= 0) Death();
}

// Gives null both for a tower not meant to have a bar and for one whose bar is lacking, so callers
// test the result and hits still count without a bar.
HealthBar* TowerHealth::bar() {
  if (!IHaveAHealthBar) return nullptr;
  if (!healthBar && !warnedNoBar_) {
    warnedNoBar_ = true;
    Log::warning("tower " + gameObject().name() + " has no health bar to show");
  }
  return healthBar;
}

void TowerHealth::HurtEnemy(float damage, bool displayDmg) {
  if (displayDmg) {
    // Routines run on live objects only; a hit that comes after the fall still counts.
    if (gameObject().activeInHierarchy()) startRoutine(HurtFlash());
    FloatingTxt(damage, transform(), "-", Color32::red());
  }
  // Damage is taken whole: a hit of 30 on a health of 10 leaves -20, and the bar is handed that
  // -20 too.
  _currentHealth -= damage;
  if (HealthBar* b = bar()) b->SetHealth(_currentHealth);
}

Routine TowerHealth::HurtFlash() {
  if (!renderer) co_return;
  renderer->enableKeyword(Material::kEmission);
  co_await waitSeconds(kHurtFlashSeconds);
  renderer->disableKeyword(Material::kEmission);
}

void TowerHealth::Death() {
  if (auto* s = SFXAudioManager::instance.get()) s->Play("TowerDestroyed");
  SpawnHealthPickup();
  InstantiateDeathParticle(deathParticle);
  // Comes before ShowRuins casts its ray down from the tower's own position, where an active
  // collider of the tower could be met first.
  gameObject().setActive(false);
  // The buy buttons read the souls every frame, so no event is needed for them to see it.
  if (inGameCurrency && myTowerCost) inGameCurrency->RuntimeValue += myTowerCost->Value;
  ShowRuins();
}

void TowerHealth::ShowRuins() {
  RaycastHit hit;
  // The ray reports one hit, and a hit on anything not tagged Ground ends the search, so an object
  // between the tower and its square keeps the ruins hidden.
  if (!world().system<Physics>().raycast(transform().position(), Vec3{0, -1, 0}, hit, kRuinsRayLength)) return;
  GameObject& ground = hit.collider->gameObject();
  if (!ground.compareTag("Ground")) return;
  if (Transform* ruins = ground.transform().find("DestroyedTower")) ruins->gameObject().setActive(true);
}

void TowerHealth::SpawnHealthPickup() {
  if (!healthPickup) return;
  // Lifted along y only: a tower at height 2 drops its pickup at height 3.
  world().instantiate(*healthPickup, transform().position() + Vec3{0, kPickupLift, 0}, transform().rotation());
}

// The parameter hides the member of the same name; Death passes that member in.
void TowerHealth::InstantiateDeathParticle(const ObjectTemplate* deathParticle) {
  if (!deathParticle) {
    Log::info("no deathParticle Obj added" + gameObject().name());
    return;
  }
  world().instantiate(*deathParticle, transform().position(), Quat::identity());
}

void TowerHealth::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                              Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

SW_REGISTER(TowerHealth, Behaviour) {
  t.field("healthBar", &TowerHealth::healthBar);
  t.field("myMaxHealth", &TowerHealth::myMaxHealth).range(0, ranges::kAmount);
  t.field("model", &TowerHealth::model);
  t.field("IHaveAHealthBar", &TowerHealth::IHaveAHealthBar);
  t.field("deathParticle", &TowerHealth::deathParticle);
  t.field("healthPickup", &TowerHealth::healthPickup);
  t.field("myTowerCost", &TowerHealth::myTowerCost).range(0, ranges::kAmount).required();
  t.field("inGameCurrency", &TowerHealth::inGameCurrency).range(0, ranges::kAmount).required();
  t.method("Death", &TowerHealth::Death);
  t.method("SpawnHealthPickup", &TowerHealth::SpawnHealthPickup);
}

}  // namespace sw
