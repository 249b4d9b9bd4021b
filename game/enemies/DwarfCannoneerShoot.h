#pragma once
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyShoot.h"

namespace sw {

class Animator;

// The cannoneer's gun: while its mover lets it, it counts down and fires one ball at the point
// the mover last aimed at.
class DwarfCannoneerShoot : public EnemyShoot {
  SW_TYPE(DwarfCannoneerShoot)
 public:
  bool CanShoot = false;
  bool shotBullet = false;
  Vec3 shootPos;
  Animator* anim = nullptr;

 protected:
  void onEnable() override;
  void Shoot() override;
};

}  // namespace sw
