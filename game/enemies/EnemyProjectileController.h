#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class GameEvent;

// The pooled projectile every ranged enemy kind fires: flies, hurts the hero through the shared
// health asset, and goes back to the pool. Kinds override MoveBullet, SetUnActive and FloatingTxt.
class EnemyProjectileController : public Behaviour {
  SW_TYPE(EnemyProjectileController)
 public:
  float _speed = 0;
  float _bulletLife = 0;
  float _damage = 0;
  FloatVariable* PlayerCurrentHp = nullptr;
  GameEvent* UpdatePlayerHealthEvent = nullptr;

  virtual void MoveBullet();
  virtual void SetUnActive();
  virtual void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                           Color32 color);

 protected:
  void onEnable() override;  // the overridable enabling step
  void onDisable() override;
  void onUpdate() override { MoveBullet(); }

  // One hit on the hero: the health asset, the red number at `at`, then the event.
  void HurtPlayer(const Transform& at);
  // One hit on a tower; a tower without TowerHealth is skipped with one warning per scene.
  void HurtTower(GameObject& tower);
};

}  // namespace sw
