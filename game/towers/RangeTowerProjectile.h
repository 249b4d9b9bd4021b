#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// A ranged tower's pooled shot: flies straight ahead, hurts the first enemy it enters, stops at
// walls and goes back to the pool after its lifetime.
class RangeTowerProjectile : public Behaviour {
  SW_TYPE(RangeTowerProjectile)
 public:
  float _speed = 0;
  float _bulletLife = 0;
  float _damage = 0;  // set by the shooter at each shot

  // Back to the pool, with the pending lifetime call dropped so the next flight starts afresh.
  void SetUnActive();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sw
