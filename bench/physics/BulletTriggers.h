#pragma once
// Bullet as the contact tracker of a MovingCrowd: its dynamic AABB tree broadphase (btDbvt), a
// pair filter with the crowd's rule, and its narrowphase contact step; pairs with a contact point
// at or below zero distance are in contact, and a comparison with the last step's pairs gives
// the enter, stay and leave reports our trigger step gives. Bullet's contact step finds contact
// points, normals and depths, where ours only asks whether two shapes meet.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Shape.h"

namespace sw {

class BulletTriggers {
 public:
  using Id = uint32_t;

  // Without the narrowphase, a step only moves the bounds and finds the overlapping pairs.
  explicit BulletTriggers(bool narrowphase = true);
  ~BulletTriggers();

  Id add(const Shape& s, bool trigger, bool moving, uint64_t group, uint64_t serial);
  void move(Id id, const Shape& s);
  void remove(Id id);
  void step();
  size_t events() const { return events_; }
  size_t contacts() const { return touching_.size(); }
  // The pairs in contact after the last step, as (lower serial, higher serial), sorted.
  const std::vector<std::pair<uint64_t, uint64_t>>& touching() const { return touching_; }

 private:
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  struct Body {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    uint64_t group = 0, serial = 0;
    bool trigger = false, moving = false, live = false;
  };
  static btTransform placement(const Shape& s);
  static std::unique_ptr<btCollisionShape> shapeOf(const Shape& s);

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
  Filter filter_;
  std::vector<Body> bodies_;
  std::vector<Id> free_;
  std::vector<std::pair<uint64_t, uint64_t>> touching_, last_;  // serial pairs, lower first, sorted
  size_t events_ = 0;
  bool narrowphase_;
};

// Bullet's broadphase alone, to show what its contact step adds.
struct BulletBroadphase : BulletTriggers {
  BulletBroadphase() : BulletTriggers(false) {}
};

}  // namespace sw
