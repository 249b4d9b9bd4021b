#pragma once
#include "game/enemies/DamagePlayerWhileColliding.h"

namespace sw {

class Animator;

// The militia's contact damage: it stops walking to strike and walks on once anything leaves.
class MilitiaDamageWhileColliding : public DamagePlayerWhileColliding {
  SW_TYPE(MilitiaDamageWhileColliding)
 public:
  Animator* anim = nullptr;

 protected:
  void onTriggerLeave(Collider& other) override;
  void AttackAnimation() override;
};

}  // namespace sw
