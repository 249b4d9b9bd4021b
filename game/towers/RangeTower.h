#pragma once
#include "game/towers/TowersDefault.h"

namespace sw {

// Turns to face the nearest enemy at each activation; its RangeTowerShoot child fires while a
// target was found.
class RangeTower : public TowersDefault {
  SW_TYPE(RangeTower)
 public:
  Transform* objectToLookAtAimAtEnemy = nullptr;
  bool targetFound = false;  // held between activations, even if the target dies meanwhile
  GameObject* powerUpFx = nullptr;

 protected:
  void onUpdate() override;
  void MyCollisions() override;
};

}  // namespace sw
