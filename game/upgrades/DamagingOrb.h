#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;

// Hurts every enemy that passes into its trigger volume, with the hero bullets' critical-hit
// rule; it is never used up.
class DamagingOrb : public Behaviour {
  SW_TYPE(DamagingOrb)
 public:
  static constexpr int kEnemyLayer = 10;

  FloatVariable* _critChance = nullptr;  // a fraction from 0 to 1
  FloatVariable* _critDamage = nullptr;  // multiplier of a critical hit
  FloatVariable* _orbDamage = nullptr;
  Color _critDamageColor;
  Color _normDmgColor;
  const ObjectTemplate* floatingDmg = nullptr;

  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, Color color);

 protected:
  void onPhysicsStep() override;
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;  // the hit step
  void onTriggerStay(Collider& other) override;
  void onTriggerLeave(Collider& other) override;

 private:
  // An enemy is inside while any of its colliders touches the orb; it is hit when it comes in,
  // not once for each of its colliders. A contact that ends without a leave (a collider switched
  // off) stops being confirmed by stays and is forgotten a step later.
  struct Touch {
    const Collider* collider;  // compared only, never followed
    const GameObject* enemy;
    uint64_t step;  // the last physics step that reported it
  };
  Touch* touchOf(const Collider& c);
  bool enemyInside(const GameObject& enemy, const Collider& except) const;
  void Hit(Collider& other);

  std::vector<Touch> touching_;
  uint64_t step_ = 0;
};

}  // namespace sw
