#pragma once
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyMove.h"

namespace sw {

class Trail;

// The charging knight: walks to its target, and once close enough stands, winds up, and rushes to
// the point where the target stood when the wind-up began; then it cools down.
class KnightMove : public EnemyMove {
  SW_TYPE(KnightMove)
 public:
  // A rush ends within this distance of its point.
  static constexpr float kRushEndDistance = 2;
  // A rush that cannot come that close ends anyway: when the agent has got as near as it can,
  // when it stands still this long, or when it has lasted this many times the straight run.
  static constexpr float kStallSeconds = 0.5f;
  static constexpr float kRushTimeFactor = 3;
  static constexpr float kRushTimeSlack = 0.5f;

  float ChargeSpeed = 0;
  float MyChargeRange = 0;
  float chargeUpTime = 0;
  float ChargeUpTimer = 0;  // the wind-up and the rush so far
  float chargeCooldown = 0;
  float chargeCooldownTimer = 0;
  bool canCharge = false;
  bool charging = false;
  bool posFound = false;
  Vec3 chargePos;
  Trail* trail = nullptr;

  void LookTowardChargePos();

 protected:
  void Move() override;

 private:
  void Approach();
  void Charge();
  void Rush();
  bool RushCannotGoOn(float dt);
  void EndRush();
  void SetTrail(bool on);
  void SetBool(const char* parameter, bool value);
  float Slowed(float speed) const;
  void StandStill();

  bool rushing_ = false;  // the rush's first frame has passed
  float rushStartDistance_ = 0;
  float stallTime_ = 0;
  Vec3 lastPos_;
};

}  // namespace sw
