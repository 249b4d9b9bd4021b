#pragma once
#include "game/enemies/EnemyMove.h"

namespace sw {

class ArcherShoot;

// The archer: follows its target until it is in range and straight ahead, then stands, turns
// towards it for a while, holds that direction and lets its shooter loose the arrow; it reloads
// while it follows.
class ArcherMove : public EnemyMove {
  SW_TYPE(ArcherMove)
 public:
  float MyAttackRange = 0;
  ArcherShoot* archerShoot = nullptr;
  bool followTargetState = false;
  bool shootState = false;
  float rotatingTimer = 0;
  float timeRotatingBeforeShot = 0;
  float shootCooldown = 0;
  float shootCooldownSlowDebuff = 0;
  float shootCooldownTimer = 0;
  // Height above the archer's feet that its line of sight starts from: a ray along the ground
  // would graze the floor of whatever stands on it.
  float lineOfSightHeight = 0;

  // Whether the first thing straight ahead along the archer's facing is the hero or a tower.
  bool HasLOS();

 protected:
  void onCreate() override;
  void onEnable() override;
  void Move() override;

 private:
  void StandStill();
  void SetAnimBool(const char* parameter, bool value);
};

}  // namespace sw
