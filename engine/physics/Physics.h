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
class PhysicsBody;
class Transform;

// The world's physics: collision queries, trigger contact reports and the scene the character
// movers move through. Reached as world.system<Physics>().
//
// Colliders are synced from their transforms (and their fields and layer) at the start of every
// physics step and in beginFrame; syncTransforms() does it on demand, for code that moves things
// and queries within one frame. A sync costs little for a collider that has not changed: its
// shape is worked out again only when a transform from its own up to the root was set or
// re-parented since, or its centre or size fields changed; its body is looked up again only when
// that chain of transforms or the number of components on it changed (a body enabled or disabled
// counts at once, as its enabled flag is read at every sync). A newly enabled collider is
// inserted at once at its current transform, and synced again before the next query or move, so
// that fields set right after adding it (radius, isTrigger) count from the start.
//
// Each physics step, after the other subsystems with lower priority, trigger contacts are worked
// out (see PhysicsScene::stepTriggers for which pairs count and the order) and reported to every
// behaviour of each side's own object: each event to the side with the lower serial, then to the
// other, each given the other side's collider. Once a collider is disabled or deactivated during
// the reports, nothing more is reported about it in that step, even if it is back on by then.
// The sphere colliders of a continuous body (see PhysicsBody) meet what they passed since the last
// step, in the order they met it, so that a fast body stops at the first collider on its way.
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

  // Grows with every change the queries on `layers` could see (colliders enabled since the last
  // sync are synced first): an answer may be kept while it stays the same and the setting above too.
  uint64_t version(LayerMask layers) {
    syncFresh();
    return scene_.version(layers);
  }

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
  // One transform of a collider's chain as the last sync saw it.
  struct Link {
    const Transform* transform;
    uint32_t stamp;
    uint32_t components;
  };
  static constexpr int kChain = 4;  // a deeper chain is worked out again at every sync
  // What the last sync of a collider saw and set, by proxy id.
  struct Synced {
    Link chain[kChain];  // from the collider's own transform up to the root
    int depth = -1;      // links in use; -1 when not known
    PhysicsBody* body = nullptr;
    Vec3 center, size;
    int layer = 0;
    bool trigger = false;
    bool moving = false;
    bool continuous = false;
    uint64_t group = 0;
    // Who is told of the collider's contacts: the behaviours of its object that take contact
    // reports, and the moments they take between them. Components are only ever added, and one
    // added after the sync cannot have started before the step is over, so the list holds for
    // the step.
    std::vector<Behaviour*> receivers;
    uint8_t listens = 0;
  };
  void add(Collider& c);
  void remove(Collider& c);
  void sync(Collider& c);
  void report(const TriggerEvent& e);
  // Both sides still the colliders they were when the step began. Reports may disable and enable
  // colliders and so give their ids to others; a collider that goes while the reports run is
  // marked silent until they are over, and whoever has its id by then is silent too.
  bool bothCurrent(const TriggerEvent& e) const { return !silent_[e.a] && !silent_[e.b]; }
  void listReceivers(uint32_t id);

  PhysicsScene scene_;
  std::vector<Collider*> byProxy_;
  std::vector<Synced> synced_;
  std::vector<TriggerEvent> events_;
  std::vector<char> silent_;  // by proxy id
  std::vector<uint32_t> silenced_;
  int reporting_ = 0;  // reports under way (a report may run a step of its own)
  std::vector<std::pair<uint32_t, uint64_t>> fresh_;  // proxy and serial
  std::vector<uint32_t> ids_;
};

}  // namespace sw
