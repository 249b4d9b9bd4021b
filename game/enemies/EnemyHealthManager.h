#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class HealthBar;
class ObjectTemplate;
class Renderer;

// An enemy's health: damage from every source, the hurt flash, the plague and its spread, and
// the death that lowers the active-enemy count, drops the reward and returns the enemy to the pool.
class EnemyHealthManager : public Behaviour {
  SW_TYPE(EnemyHealthManager)
 public:
  float _currentHealth = 0;
  float MyMaxHealth = 0;
  bool IHaveAHealthBar = false;
  HealthBar* healthBar = nullptr;
  FloatVariable* numberOfActiveEnemies = nullptr;
  const ObjectTemplate* currencyObject = nullptr;
  GameObject* currencySpawn = nullptr;
  const ObjectTemplate* deathParticle = nullptr;
  GameObject* model = nullptr;
  Renderer* renderer = nullptr;
  bool plagueDebuff = false;
  float plagueTickDamage = 0;
  float plagueTickRate = 0;
  float plagueDebuffDuration = 0;
  float plagueDurationTimer = 0;
  float plagueTickTimer = 0;
  GameObject* plagueParticle = nullptr;

  // The single entry for damage; death is checked at the next frame step.
  void HurtEnemy(float damage);
  void SetPlagueDebuffTrue(float tickDmg, float tickrate, float duration);
  void PlagueDebuff();
  void Death();
  void InstantiateCurrency(const ObjectTemplate* CurrencyObj);
  void InstantiateDeathParticle(const ObjectTemplate* deathParticle);
  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                   Color32 color);

 protected:
  void onStart() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;
  void onTriggerStay(Collider& other) override;

 private:
  Routine OnHurtEffect();
  // The transform the drop and the death effect are placed at: currencySpawn, or the enemy.
  const Transform& spawnPoint() const;
};

}  // namespace sw
