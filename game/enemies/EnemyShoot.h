#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace sw {

// The shooter every ranged enemy kind derives from: a countdown between shots and the point its
// projectiles leave from. Kinds override the enabling step and Shoot().
class EnemyShoot : public Behaviour {
  SW_TYPE(EnemyShoot)
 public:
  float TimeBetweenShots = 0;
  float _shotCounter = 0;
  Transform* _firePoint = nullptr;

 protected:
  void onEnable() override;  // the overridable enabling step
  void onUpdate() override { Shoot(); }
  virtual void Shoot();

  // A free projectile of `key` from the pool, placed at the fire point and still inactive, with
  // its controller of kind P. Without one the shot is skipped, with one warning per scene: an
  // object without the controller would never be put away.
  template <class P>
  P* TakeProjectile(const std::string& key) {
    GameObject* g = TakePooled(key);
    P* p = g ? g->getComponent<P>() : nullptr;
    if (g && !p) WarnSkipped("\"" + key + "\" has no " + P::staticType().name);
    if (p) Place(*g);
    return p;
  }

 private:
  GameObject* TakePooled(const std::string& key);
  void WarnSkipped(const std::string& why);
  void Place(GameObject& projectile);
};

}  // namespace sw
