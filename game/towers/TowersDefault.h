#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace sw {

// What every tower kind shares: the enemy search radius and layers, the damage with its
// powered-up bonus and the periodic activation. Kinds override the per-frame step,
// MyTriggerEffect (something entered the trigger volume) and MyCollisions (an activation).
class TowersDefault : public Behaviour {
  SW_TYPE(TowersDefault)
 public:
  float _timer = 0;
  LayerMask EnemyLayerMask;
  float TowerDamage = 0;
  float poweredUpDamage = 0;
  float baseTowerDamage = 0;
  float TowerRadius = 0;
  float ActivateEveryX = 0;
  bool powerdUp = false;

  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                   Color32 color);

 protected:
  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  void onUpdate() override;  // the overridable per-frame step; kinds call the base first
  virtual void MyTriggerEffect() {}
  virtual void MyCollisions() {}

  // Colliders on EnemyLayerMask within TowerRadius of the tower, in creation order. The list is
  // reused by the next search, so callers walk it before searching again.
  const std::vector<Collider*>& EnemiesInRange();

 private:
  // What the last search asked, and of which physics: a tower asks again for every collider that
  // walks in during a step, and is given the same list while the question and the layers stand.
  struct Search {
    Vec3 at;
    float radius = 0;
    LayerMask layers;
    bool hitTriggers = false;
    uint64_t version = 0;
    bool operator==(const Search& o) const {  // exact: Vec3's == allows for rounding
      return at.x == o.at.x && at.y == o.at.y && at.z == o.at.z && radius == o.radius && layers == o.layers &&
             hitTriggers == o.hitTriggers && version == o.version;
    }
  };
  std::optional<Search> searched_;
  std::vector<Collider*> found_;
};

}  // namespace sw
