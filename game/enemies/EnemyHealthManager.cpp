/*
 * Keeps an enemy's health from activation to death and passes a damage-over-time plague between
 * enemies that touch. HurtEnemy only lowers _currentHealth; the update ticks the plague first and
 * then tests for zero, so a lethal tick kills in the same frame and several hits in one frame lead
 * to one death. Death deactivates the object, onDisable then clears the plague and the glow, and
 * the next onEnable refills the health.
 */
#include "game/enemies/EnemyHealthManager.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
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
// Compared directly with layer(), so it has to match the project's number for the enemy layer;
// otherwise the plague would not spread.
constexpr int kEnemyLayer = 10;
constexpr float kHurtFlashSeconds = 0.1f;
}  // namespace

void EnemyHealthManager::onStart() {
  GameObject& m = model ? *model : gameObject();
  renderer = m.getComponent<Renderer>();
  // The enemy's own material copy, made once per scene object and reused by every pooled life.
  if (renderer) renderer->material();
}

void EnemyHealthManager::onEnable() {
  // Refilled here rather than in onStart, because a pooled enemy is enabled again for every life.
  _currentHealth = MyMaxHealth;
  if (IHaveAHealthBar && healthBar) healthBar->SetMaxHealth(MyMaxHealth);
}

void EnemyHealthManager::onUpdate() {
  PlagueDebuff();
  if (_currentHealth <= 0) Death();
}

void EnemyHealthManager::onDisable() {
  plagueDebuff = false;
  if (plagueParticle) plagueParticle->setActive(false);
  // Deactivation ends the flash routines before they switch the glow off; a pooled enemy must not
  // come back glowing.
  if (renderer) renderer->disableKeyword(Material::kEmission);
}

void EnemyHealthManager::HurtEnemy(float damage) {
  // Routines only run on active objects; a hit landing after death still counts as damage.
  if (gameObject().activeInHierarchy()) startRoutine(OnHurtEffect());
  // The value may drop below zero; the death test uses <= 0, so overkill needs no clamping.
  _currentHealth -= damage;
  if (IHaveAHealthBar && healthBar) healthBar->SetHealth(_currentHealth);
}

Routine EnemyHealthManager::OnHurtEffect() {
  if (renderer) renderer->enableKeyword(Material::kEmission);
  co_await waitSeconds(kHurtFlashSeconds);
  if (renderer) renderer->disableKeyword(Material::kEmission);
}

// Starts or renews the plague. The duration restarts and the new damage and rate replace the old
// ones, so doses do not stack.
void EnemyHealthManager::SetPlagueDebuffTrue(float tickDmg, float tickrate, float duration) {
  // The tick timer is left alone so that a renewal keeps the tick phase.
  plagueDurationTimer = 0;
  plagueDebuffDuration = duration;
  plagueTickDamage = tickDmg;
  plagueDebuff = true;
  plagueTickRate = tickrate;
}

void EnemyHealthManager::PlagueDebuff() {
  if (!plagueDebuff) return;
  // Switched on here because onTriggerStay infects a neighbour by setting its fields alone; its
  // own update then shows the particle.
  if (plagueParticle) plagueParticle->setActive(true);
  float dt = world().deltaTime();
  plagueTickTimer += dt;
  plagueDurationTimer += dt;
  // With a rate of 0.5 and frames of 0.2 s the timer reads 0.2, 0.4, 0.6: the third frame ticks
  // and the timer restarts from zero. Expiry is tested afterwards, so a tick due in the last frame
  // still lands.
  if (plagueTickTimer > plagueTickRate) {
    HurtEnemy(plagueTickDamage);
    FloatingTxt(plagueTickDamage, transform(), "-", Color32::white());
    plagueTickTimer = 0;
  }
  if (plagueDurationTimer > plagueDebuffDuration) {
    plagueDurationTimer = 0;
    plagueDebuff = false;
    if (plagueParticle) plagueParticle->setActive(false);
  }
}

void EnemyHealthManager::onTriggerStay(Collider& other) {
  if (!plagueDebuff) return;
  GameObject& o = other.gameObject();
  if (o.layer() != kEnemyLayer) return;
  auto* h = o.getComponent<EnemyHealthManager>();
  // Without the h == this test an enemy could renew its own plague.
  if (!h || h == this) return;
  // Only the duration restarts. Resetting the tick timer on every contact step as well could keep
  // it from ever reaching the tick rate.
  h->plagueDurationTimer = 0;
  h->plagueDebuff = true;
  h->plagueTickRate = plagueTickRate;
  h->plagueDebuffDuration = plagueDebuffDuration;
  h->plagueTickDamage = plagueTickDamage;
}

void EnemyHealthManager::Death() {
  if (numberOfActiveEnemies) numberOfActiveEnemies->RuntimeValue -= 1;
  InstantiateCurrency(currencyObject);
  if (auto* s = SFXAudioManager::instance.get()) s->Play("EnemyDeath");
  InstantiateDeathParticle(deathParticle);
  // Deactivation stops further updates; without it the count would drop and the reward would
  // appear again every frame.
  gameObject().setActive(false);
}

const Transform& EnemyHealthManager::spawnPoint() const {
  return currencySpawn ? currencySpawn->transform() : transform();
}

void EnemyHealthManager::InstantiateCurrency(const ObjectTemplate* CurrencyObj) {
  // A missing template is logged and skipped, so an enemy without a reward still finishes dying.
  if (!CurrencyObj) {
    Log::info("no currency Obj added" + gameObject().name());
    return;
  }
  const Transform& at = spawnPoint();
  world().instantiate(*CurrencyObj, at.position(), at.rotation());
}

void EnemyHealthManager::InstantiateDeathParticle(const ObjectTemplate* deathParticle) {
  if (!deathParticle) {
    Log::info("no deathParticle Obj added" + gameObject().name());
    return;
  }
  // The effect takes its position from spawnPoint but its rotation from the enemy, while the drop
  // takes both from spawnPoint.
  world().instantiate(*deathParticle, spawnPoint().position(), transform().rotation());
}

void EnemyHealthManager::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt,
                                     const std::string& type, Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

SW_REGISTER(EnemyHealthManager, Behaviour) {
  t.field("MyMaxHealth", &EnemyHealthManager::MyMaxHealth).range(0, ranges::kAmount);
  t.field("IHaveAHealthBar", &EnemyHealthManager::IHaveAHealthBar);
  t.field("healthBar", &EnemyHealthManager::healthBar);
  t.field("numberOfActiveEnemies", &EnemyHealthManager::numberOfActiveEnemies).range(0, ranges::kCount);
  t.field("currencyObject", &EnemyHealthManager::currencyObject);
  t.field("currencySpawn", &EnemyHealthManager::currencySpawn);
  t.field("deathParticle", &EnemyHealthManager::deathParticle);
  t.field("model", &EnemyHealthManager::model);
  t.field("plagueParticle", &EnemyHealthManager::plagueParticle);
  t.method("HurtEnemy", &EnemyHealthManager::HurtEnemy);
  t.method("Death", &EnemyHealthManager::Death);
  t.method("PlagueDebuff", &EnemyHealthManager::PlagueDebuff);
}

}  // namespace sw
