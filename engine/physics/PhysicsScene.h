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
  // Pairs in contact after the last step, as ids ordered like the events. Contacts ended since
  // (by removal, disabling or a change of trigger flag) are left out.
  struct Contact {
    uint64_t sa, sb;
    uint32_t a, b;
    bool operator<(const Contact& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool operator==(const Contact& o) const { return sa == o.sa && sb == o.sb; }
  };
  std::vector<Contact> contacts() const;

  const SpatialHash& grid() const { return grid_; }

 private:
  // What the contact search reads of every proxy met, packed close together.
  struct Hot {
    Aabb bounds;
    uint64_t group = 0;
    uint32_t rank = 0;  // place in serial order, as of the last stepTriggers
    uint8_t flags = 0;
    uint8_t kind = 0;  // index of the shape's alternative
  };
  static constexpr uint8_t kEnabled = 1, kTrigger = 2, kMoving = 4;
  // A contact as tracked between steps. It holds while both sides keep the era they had when it
  // was made: removal, disabling and a change of trigger flag start a new era for the proxy, which
  // ends its contacts without a word and without a pass over them.
  struct Tracked {
    uint64_t sa, sb;
    uint32_t a, b;
    uint32_t ea, eb;
  };

  bool seenByQueries(const ColliderProxy& p, LayerMask layers) const {
    return p.enabled && layers.contains(p.layer) && (queriesHitTriggers || !p.isTrigger);
  }
  bool holds(const Tracked& c) const { return era_[c.a] == c.ea && era_[c.b] == c.eb; }
  void setFlag(uint32_t id, uint8_t flag, bool on) {
    hot_[id].flags = on ? (hot_[id].flags | flag) : (hot_[id].flags & ~flag);
  }
  bool touching(uint32_t a, uint32_t b) const;
  void rankBySerial();
  void sortBySerial(std::vector<uint32_t>& ids) const;
  static void radixSort(std::vector<uint64_t>& keys, std::vector<uint64_t>& tmp, int bits);

  SpatialHash grid_;
  std::vector<ColliderProxy> proxies_;
  std::vector<Hot> hot_;
  std::vector<char> live_;
  std::vector<uint32_t> era_;
  std::vector<uint32_t> free_;
  int count_ = 0;
  std::vector<uint32_t> order_;  // live proxies by serial
  bool ranksStale_ = false;
  std::vector<Tracked> contacts_;
  std::vector<Tracked> found_;
  std::vector<uint64_t> keys_, keysTmp_;
  mutable std::vector<std::pair<uint64_t, uint32_t>> sortScratch_;
};

}  // namespace sw
