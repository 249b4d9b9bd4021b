#pragma once
#include "game/enemies/EnemyProjectileController.h"

namespace sw {

class BoolVariable;

// The arrow: flies straight ahead and stops at the hero (unless shielded), a damageable tower or
// a wall; anything else it flies through.
class ArcherProjectileController : public EnemyProjectileController {
  SW_TYPE(ArcherProjectileController)
 public:
  BoolVariable* isPlayerInvincible = nullptr;

 protected:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sw
