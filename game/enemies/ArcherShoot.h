#pragma once
#include "game/enemies/EnemyShoot.h"

namespace sw {

class Animator;
class LineDrawer;

// The archer's bow: while its mover lets it, it shows the aim line along the archer's facing,
// counts down and looses one arrow straight along it.
class ArcherShoot : public EnemyShoot {
  SW_TYPE(ArcherShoot)
 public:
  bool CanShoot = false;
  bool shootReady = false;
  float lrDistance = 0;
  LineDrawer* lr = nullptr;
  Animator* anim = nullptr;

  void SetAnimAimBoolFalse();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void Shoot() override;

 private:
  void HideAimLine();
};

}  // namespace sw
