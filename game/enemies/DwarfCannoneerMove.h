#pragma once
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyMove.h"

namespace sw {

class DwarfCannoneerShoot;

// The cannoneer: follows its target until it is in range, stands and aims at where the target
// is until its shooter fires, then wanders to random nearby points for a while before it follows
// again.
class DwarfCannoneerMove : public EnemyMove {
  SW_TYPE(DwarfCannoneerMove)
 public:
  float MyAttackRange = 0;
  float myFollowRange = 0;
  float randomXZWanderRangeMinMax = 0;
  float wanderTime = 0;
  DwarfCannoneerShoot* dwarfCannoneerShoot = nullptr;
  bool followTargetState = true;
  bool shootState = false;
  bool wanderState = false;
  float wanderCounter = 0;
  bool posFound = false;
  Vec3 wanderPos;

  void SetAnimAimBoolFalse();
  void LookTowardsShootPoint();

 protected:
  void onCreate() override;
  void onEnable() override;
  void Move() override;

 private:
  void Wander();
  void Follow(GameObject* target, float d);
  void Aim(GameObject* target);
  void SetAnimBool(const char* parameter, bool value);
};

}  // namespace sw
