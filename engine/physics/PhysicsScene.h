#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/ColliderProxy.h"
#include "engine/physics/RaycastResult.h"
#include "engine/physics/SpatialHash.h"
#include "engine/physics/TriggerEvent.h"
#include "engine/scene/LayerMask.h"

namespace sw {

// The colliders of one world as plain shapes in a broadphase, with the queries and the trigger
// contact tracking built on them. Proxies are named by small ids, reused after removal.
class PhysicsScene {
 public:
  explicit PhysicsScene(float cellSize = 3.0f) : grid_(cellSize) {}

  // Project setting: whether ray casts and overlap queries see trigger volumes. Off by default, so
  // an object made of a solid collider and a trigger volume is found once, by its solid part.
  bool queriesHitTriggers = false;

  uint32_t add(const ColliderProxy& p);
  // Ends the proxy's contacts silently: no leave is reported.
  void remove(uint32_t id);
  bool valid(uint32_t id) const { return id < proxies_.size() && live_[id]; }
  const ColliderProxy& proxy(uint32_t id) const { return proxies_[id]; }
  int count() const { return count_; }
  void clear();

  void setShape(uint32_t id, const Shape& s);
  void setLayer(uint32_t id, int layer) { proxies_[id].layer = layer; }
  void setTrigger(uint32_t id, bool t);
  void setMoving(uint32_t id, bool m);
  void setGroup(uint32_t id, uint64_t g);
  // A disabled proxy is out of the broadphase and ends its contacts silently.
  void setEnabled(uint32_t id, bool e);

  // Proxies on `layers` overlapping the sphere, sorted by serial (creation order of the colliders).
  void overlapSphere(Vec3 center, float radius, LayerMask layers, std::vector<uint32_t>& out) const;
  // Same for any shape.
  void overlapShape(const Shape& s, LayerMask layers, std::vector<uint32_t>& out) const;
  // Nearest proxy on `layers` that the ray enters within maxDistance; equal distances go to the
  // lower serial. Proxies containing the origin are not hit. A zero direction hits nothing.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers, RaycastResult& out) const;
  bool raycast(Vec3 origin, Vec3 direction, RaycastResult& out,
               float maxDistance = std::numeric_limits<float>::infinity()) const {
    return raycast(origin, direction, maxDistance, LayerMask::all(), out);
  }

  // One physics step of trigger tracking. Pairs count when at least one side is a trigger, at
  // least one side is moving and they are of different groups; two still proxies never report.
  // Each pair reports once per step: Enter then Stay on the step it starts (so a "stay" effect
  // applies from the first step), Stay while it lasts, Leave on the first step it is over. Events
  // come in order of the pair's (lower serial, higher serial).
  void stepTriggers(std::vector<TriggerEvent>& out);
  // Pairs in contact after the last step, as ids ordered like the events.
  struct Contact {
    uint64_t sa, sb;
    uint32_t a, b;
    bool operator<(const Contact& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool operator==(const Contact& o) const { return sa == o.sa && sb == o.sb; }
  };
  const std::vector<Contact>& contacts() const { return contacts_; }

  const SpatialHash& grid() const { return grid_; }

 private:
  bool seenByQueries(const ColliderProxy& p, LayerMask layers) const {
    return p.enabled && layers.contains(p.layer) && (queriesHitTriggers || !p.isTrigger);
  }
  void dropContacts(uint32_t id);
  void sortBySerial(std::vector<uint32_t>& ids) const;

  SpatialHash grid_;
  std::vector<ColliderProxy> proxies_;
  std::vector<char> live_;
  std::vector<uint32_t> free_;
  int count_ = 0;
  std::vector<Contact> contacts_;
  std::vector<Contact> scratch_;
};

}  // namespace sw
