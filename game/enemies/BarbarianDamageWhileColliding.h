#pragma once
#include "game/enemies/DamagePlayerWhileColliding.h"

namespace sw {

class Animator;

// The plain walker's contact damage: it stops walking to strike and walks on once anything leaves.
class BarbarianDamageWhileColliding : public DamagePlayerWhileColliding {
  SW_TYPE(BarbarianDamageWhileColliding)
 public:
  Animator* anim = nullptr;

 protected:
  // Walks from the start of every life: a copy back from the pool may have died mid-strike.
  void onEnable() override;
  void onTriggerLeave(Collider& other) override;
  void AttackAnimation() override;
};

}  // namespace sw
