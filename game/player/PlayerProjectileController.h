#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class ObjectTemplate;

// A pooled hero bullet: flies straight ahead, hurts the first enemy it touches (sometimes
// critically), shows the damage, and goes back to the pool on a hit, a wall or the end of its life.
class PlayerProjectileController : public Behaviour {
  SW_TYPE(PlayerProjectileController)
 public:
  // The enemies' physics layer.
  static constexpr int kEnemyLayer = 10;

  FloatVariable* _bulletLife = nullptr;
  FloatVariable* _bulletDamage = nullptr;
  FloatVariable* _bulletSpeed = nullptr;
  FloatVariable* _critChance = nullptr;
  FloatVariable* _critDamage = nullptr;
  const ObjectTemplate* floatingDmg = nullptr;
  Color _critDamageColor;
  Color _normDmgColor;

  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, Color color);
  void SetUnActive();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sw
