#pragma once
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyMove.h"

namespace sw {

// The flying enemy: it turns about the vertical axis and flies straight ahead, off the navigation
// mesh. It closes in on its target, hovers while it picks a point beyond it, dives through that
// point, flies away for a while and closes in again.
class BirdMove : public EnemyMove {
  SW_TYPE(BirdMove)
 public:
  // A charge ends within this distance of its point.
  static constexpr float kChargeEndDistance = 3;
  static constexpr float kChargeRaise = 4;  // the charge point lies this far above the line
  // A charge that cannot end so ends anyway: on the ground-plane distance when the point is out
  // of reach in height, and in any case after this many times the straight run.
  static constexpr float kChargeTimeFactor = 3;
  static constexpr float kChargeTimeSlack = 0.5f;

  float ChargeSpeed = 0;
  float MyChargeRange = 0;
  float chargeUpTime = 0;
  float chargeUptimer = 0;
  float ChargeMultipler = 0;
  Vec3 chargePos;
  bool posFound = false;
  float fleeForX = 0;
  float fleeTimer = 0;
  float fleeMultipler = 0;  // only its sign matters: positive flies away from the target
  bool hoverToPlayer = false;
  bool canCharge = false;
  bool charge = false;
  bool fleeing = false;
  GameObject* trail = nullptr;

  void LookTowardsTarget(Vec3 targetPos);
  void MoveForward(float moveSpeed);
  void HoverTowardsPlayerState();
  void GetChargeTarget();
  void ChargeState();
  void FleeState();

 protected:
  void onEnable() override;
  void Move() override;

 private:
  float Slowed(float speed) const;
  bool ChargeIsOver(Vec3 from) const;
  void SetTrail(bool on);

  float targetDistance_ = 0;  // this frame's distance to the target, before any move
  float chargeTime_ = 0;      // how long the current charge has run
  float chargeTimeLimit_ = 0;
};

}  // namespace sw
