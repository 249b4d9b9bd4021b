#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariable;
class FloatVariable;

// The hero's gun: while the fire control is held, one pooled bullet at the fire point each time
// the shot interval runs out.
class PlayerShootController : public Behaviour {
  SW_TYPE(PlayerShootController)
 public:
  // The pool entry each shot is taken from.
  static constexpr const char* kBulletPool = "PlayerBullet";
  float _shotCounter = 0;
  Transform* _firePoint = nullptr;
  BoolVariable* _shooting = nullptr;
  FloatVariable* _playerFireRate = nullptr;

 protected:
  void onUpdate() override;
};

}  // namespace sw
