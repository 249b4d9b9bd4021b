#pragma once
#include <limits>
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Subsystem.h"

namespace sw {

class Behaviour;
class Collider;
class GameObject;

// The world's physics: collision queries, trigger contact reports and the scene the character
// movers move through. Reached as world.system<Physics>().
//
// Colliders are synced from their transforms (and their fields and layer) at the start of every
// physics step and in beginFrame; syncTransforms() does it on demand, for code that moves things
// and queries within one frame. A newly enabled collider is inserted at once at its current
// transform, and synced again before the next query or move, so that fields set right after
// adding it (radius, isTrigger) count from the start.
//
// Each physics step, after the other subsystems with lower priority, trigger contacts are worked
// out (see PhysicsScene::stepTriggers for which pairs count and the order) and reported to every
// behaviour of each side's own object: each event to the side with the lower serial, then to the
// other, each given the other side's collider. Once a collider is disabled or deactivated during
// the reports, nothing more is reported about it in that step.
class Physics : public Subsystem {
 public:
  explicit Physics(World& w);
  ~Physics() override;
  int priority() const override { return 100; }

  void beginFrame() override { syncTransforms(); }
  void physicsStep(float dt) override;

  // Project setting, off by default: whether queries see trigger volumes.
  bool queriesHitTriggers() const { return scene_.queriesHitTriggers; }
  void setQueriesHitTriggers(bool on) { scene_.queriesHitTriggers = on; }

  // Colliders on `layers` overlapping the sphere, in collider serial order (the order in which
  // the colliders were made). Replaces the contents of `out`; returns how many.
  int overlapSphere(Vec3 center, float radius, LayerMask layers, std::vector<Collider*>& out);
  // First collider entered by the ray within maxDistance; by default on every layer but
  // "Ignore Raycast". A collider containing the origin is not hit.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity());
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layers);

  void syncTransforms();

  // Colliders of one group never touch: the object carrying the body for moving colliders,
  // the collider's own object otherwise.
  static uint64_t groupOf(const GameObject& bodyObject);

  const PhysicsScene& scene() const { return scene_; }
  // Syncs the colliders enabled since the last sync.
  void syncFresh();
  Collider* colliderOf(uint32_t proxy) const { return proxy < byProxy_.size() ? byProxy_[proxy] : nullptr; }

 private:
  friend class Collider;
  void add(Collider& c);
  void remove(Collider& c);
  void sync(Collider& c);
  void report(const TriggerEvent& e, uint64_t serialA, uint64_t serialB);

  PhysicsScene scene_;
  std::vector<Collider*> byProxy_;
  std::vector<TriggerEvent> events_;
  std::vector<std::pair<uint32_t, uint64_t>> fresh_;  // proxy and serial
  std::vector<uint32_t> ids_;
};

}  // namespace sw
