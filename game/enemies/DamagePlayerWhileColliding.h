#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariable;
class FloatVariable;
class GameEvent;

// A melee enemy's contact damage: while the hero or a damageable tower stays in the enemy's
// trigger volume it deals a fixed damage at a fixed interval, on one timer for every contact.
// Kinds override the leave step and AttackAnimation.
class DamagePlayerWhileColliding : public Behaviour {
  SW_TYPE(DamagePlayerWhileColliding)
 public:
  float _CollidingDamageEveryX = 0;
  float _timer = 0;
  float _damage = 0;
  FloatVariable* playersCurrentHealth = nullptr;
  GameEvent* PlayerHealthDecreasedEvent = nullptr;
  BoolVariable* isPlayerInvincible = nullptr;

  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                   Color32 color);

 protected:
  void onStart() override { _timer = _CollidingDamageEveryX; }
  void onTriggerStay(Collider& other) override;
  void onTriggerLeave(Collider& other) override;  // the overridable leave step
  virtual void AttackAnimation() {}               // after every hit dealt

 private:
  void AfterHit();
  bool warnedNoHealth_ = false;
};

}  // namespace sw
