#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/physics/ColliderProxy.h"
#include "engine/physics/RaycastResult.h"
#include "engine/physics/SpatialHash.h"
#include "engine/physics/SweptSphere.h"
#include "engine/physics/TriggerEvent.h"
#include "engine/scene/LayerMask.h"

namespace sw {

// The colliders of one world as plain shapes in a broadphase, with the queries and the trigger
// contact tracking built on them. Proxies are named by small ids, reused after removal.
class PhysicsScene {
 public:
  explicit PhysicsScene(float cellSize = 2.0f) : grid_(cellSize, cellSize * 4) {}

  // Project setting: whether ray casts and overlap queries see trigger volumes. Off by default, so
  // an object made of a solid collider and a trigger volume is found once, by its solid part.
  bool queriesHitTriggers = false;

  // Project setting: the layers whose colliders can be in contact with those of `layer` (all by
  // default). Set it both ways, before the proxies it concerns are added.
  void setLayerMeets(int layer, LayerMask layers);

  uint32_t add(const ColliderProxy& p);
  // Ends the proxy's contacts silently: no leave is reported.
  void remove(uint32_t id);
  bool valid(uint32_t id) const { return id < records_.size() && records_[id].live; }
  const ColliderProxy& proxy(uint32_t id) const { return records_[id].proxy; }
  int count() const { return count_; }
  void clear();

  void setShape(uint32_t id, const Shape& s);
  void setLayer(uint32_t id, int layer);
  void setTrigger(uint32_t id, bool t);
  void setMoving(uint32_t id, bool m);
  // A continuous moving sphere is tested for contacts along its way from where it stood at the
  // last step (or where it was enabled, or last stopped being continuous) to where it is now.
  void setContinuous(uint32_t id, bool c);
  void setGroup(uint32_t id, uint64_t g);
  // A disabled proxy is out of the broadphase and ends its contacts silently.
  void setEnabled(uint32_t id, bool e);

  // Grows with every change a query on `layers` could see (a shape, a flag, a proxy coming or
  // going), so that a caller may keep an answer while it stays the same.
  uint64_t version(LayerMask layers) const;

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
  // come in order of the pair's (lower serial, higher serial), but for the contacts that continuous
  // spheres made on their way: those take the places of their kind among the events in the order
  // they were met, so that a bullet that stops at the first thing it meets meets nothing behind it.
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
  // Bumped by every change a query on the layer could see (shape, flags, coming and going).
  void touchLayer(int layer) { ++layerVersion_[static_cast<unsigned>(layer) & 31u]; }
  std::array<uint64_t, 32> layerVersion_{};

  // What the scene keeps of each proxy, by id.
  struct Record {
    ColliderProxy proxy;
    // The bounds the broadphase holds: for a moving proxy widened (see kMargin), so that it can
    // move a little without being placed and paired again. They never shrink to less than the bounds.
    Aabb wide;
    uint32_t rank = 0;      // place in order_, once rankBySerial has run
    // A sphere: where it stood at the last step, and whether it is tested as the capsule of its
    // way since (a continuous one that moved); those are listed, to be set back after the step.
    Vec3 sweepFrom;
    bool sweeps = false;
    bool live = false;
    bool changed = false;  // its candidates are out of date
    bool ended = false;    // its contacts ended since the last step; changed too
  };
  // A moving proxy's wide bounds reach kMargin all round. Stretching them ahead along its way
  // pairs a bullet again less often but keeps more pairs in a walking crowd, which costs more.
  static constexpr float kMargin = 0.1f;
  // A pair that may be in contact: both enabled, of different groups, with a trigger and a moving
  // side among them and overlapping wide bounds. The list of them is kept in serial order from
  // step to step and renewed only for the proxies that changed since (see markChanged): a step
  // walks it once, merging in the new pairs of the changed proxies, and needs no other search and
  // no sort but that of the new pairs.
  struct Candidate {
    uint32_t a, b;          // the older, the younger
    bool touching = false;  // after the last step
  };

  bool seenByQueries(const ColliderProxy& p, LayerMask layers) const {
    return p.enabled && layers.contains(p.layer) && (queriesHitTriggers || !p.isTrigger);
  }
  // The broadphase kind of a proxy: its layer and whether it is a trigger, so that queries pass
  // over other layers and trigger volumes in the cells themselves. Layers out of range share one.
  static uint32_t kindOf(const ColliderProxy& p) {
    return (p.layer >= 0 && p.layer < 32 ? uint32_t(p.layer) : 32u) * 2 + (p.isTrigger ? 1 : 0);
  }
  // The kinds that seenByQueries may take (and those of layers out of range, which it turns down).
  uint64_t queryKinds(LayerMask layers) const;
  // Removal, disabling and a change of trigger flag end a proxy's contacts without a word.
  bool holds(const Candidate& c) const { return !records_[c.a].ended && !records_[c.b].ended; }
  void endContacts(uint32_t id) {
    records_[id].ended = true;
    markChanged(id);
  }
  // Continuous spheres: the sweep starts afresh where the sphere is now.
  void restartSweep(uint32_t id);
  // The bounds that contacts are tested in: with a continuous sphere's way.
  Aabb sweptBounds(uint32_t id) const;
  SweptSphere sweptOf(uint32_t id) const;
  // How far along the step (0 to 1) a pair with a swept sphere first touched.
  float firstTouch(uint32_t a, uint32_t b) const;
  // Puts the step's Enter and Stay events of swept spheres in the order of their first touch.
  void orderSweptEntries(std::vector<TriggerEvent>& out);
  // The exact test of a candidate: the moving side first, the older of two moving ones.
  bool inContact(uint32_t a, uint32_t b) const;
  // The proxy's candidates are out of date: its bounds left its wide bounds, or a flag, its group
  // or its presence changed.
  void markChanged(uint32_t id) {
    if (records_[id].changed) return;
    records_[id].changed = true;
    changedList_.push_back(id);
  }
  // Sets the wide bounds from the bounds.
  void widen(uint32_t id);
  // The pairs the changed proxies make now, as sorted keys (lower rank, higher rank) of `bits`
  // bits a side, in newKeys_.
  void findNewPairs(int bits);
  void rankBySerial();
  void sortBySerial(std::vector<uint32_t>& ids) const;

  SpatialHash grid_;
  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  int count_ = 0;
  std::vector<uint32_t> order_;  // live proxies by serial
  bool ranksStale_ = false;
  std::vector<uint32_t> changedList_;
  std::vector<uint32_t> sweepList_;
  std::vector<Candidate> candidates_, next_;
  std::vector<uint64_t> newKeys_, keysTmp_;
  std::vector<std::pair<float, size_t>> entryScratch_;
  std::vector<size_t> slotScratch_;
  std::vector<TriggerEvent> blockScratch_;
  // By layer: the broadphase kinds (see kindOf) its proxies can be in contact with.
  std::array<uint64_t, 33> meetKinds_ = filledKinds();
  static std::array<uint64_t, 33> filledKinds() {
    std::array<uint64_t, 33> k;
    k.fill(SpatialHash::kAllKinds);
    return k;
  }
};

}  // namespace sw
