#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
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
  explicit PhysicsScene(float cellSize = 3.0f) : grid_(cellSize, cellSize * 4) {}

  // Project setting: whether ray casts and overlap queries see trigger volumes. Off by default, so
  // an object made of a solid collider and a trigger volume is found once, by its solid part.
  bool queriesHitTriggers = false;

  // Project setting: the layers whose colliders can be in contact with those of `layer` (all by
  // default). Set it both ways, before the proxies it concerns are added.
  void setLayerMeets(int layer, LayerMask layers);

  uint32_t add(const ColliderProxy& p);
  // Ends the proxy's contacts silently: no leave is reported.
  void remove(uint32_t id);
  bool valid(uint32_t id) const { return id < proxies_.size() && live_[id]; }
  const ColliderProxy& proxy(uint32_t id) const { return proxies_[id]; }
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

  // Proxies on `layers` overlapping the sphere, sorted by serial (creation order of the colliders).
  // Towers ask the same question many times in one step (once per collider that walks in): an
  // answer is kept and given again while nothing on the asked layers has changed.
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

  // Trigger events with room for more. Growing leaves the new slots unset: a step writes its
  // events without a branch apiece, into slots it may then count or not.
  struct EventList {
    std::unique_ptr<TriggerEvent[]> data;
    size_t size = 0, capacity = 0;
    const TriggerEvent* begin() const { return data.get(); }
    const TriggerEvent* end() const { return data.get() + size; }
    bool empty() const { return size == 0; }
    void reserve(size_t n);
  };
  // One physics step of trigger tracking. Pairs count when at least one side is a trigger, at
  // least one side is moving and they are of different groups; two still proxies never report.
  // Each pair reports once per step: Enter then Stay on the step it starts (so a "stay" effect
  // applies from the first step), Stay while it lasts, Leave on the first step it is over. Events
  // come in order of the pair's (lower serial, higher serial), but for the contacts that continuous
  // spheres made on their way: those take the places of their kind among the events in the order
  // they were met, so that a bullet that stops at the first thing it meets meets nothing behind it.
  void stepTriggers(EventList& out);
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
  uint64_t versionOf(LayerMask layers) const;
  std::array<uint64_t, 32> layerVersion_{};
  struct QueryMemo {
    Vec3 center;
    float radius = -1;
    uint32_t layers = 0;
    bool hitTriggers = false;
    uint64_t version = 0;
    std::vector<uint32_t> ids;
  };
  mutable std::array<QueryMemo, 64> memo_;

  // What the contact search reads of every proxy, packed close together. The wide bounds are the
  // bounds the broadphase holds: for a moving proxy widened (see kMargin), so that it can move a
  // little without being placed and paired again. They never shrink to less than the bounds.
  struct Meta {
    Aabb wide;
    uint64_t group = 0;
    uint8_t flags = 0;
  };
  static constexpr uint8_t kEnabled = 1, kTrigger = 2, kMoving = 4;
  // A moving proxy's wide bounds reach kMargin all round, and as far ahead as it goes in kAhead
  // steps at the pace it kept since it was last placed: a bullet is paired again every other step
  // rather than at every one. A way of more than kFarthestAhead is taken for a jump.
  static constexpr float kMargin = 0.1f;
  static constexpr int kAhead = 1;
  static constexpr float kFarthestAhead = 4.0f;
  // A pair that may be in contact: both enabled, of different groups, with a trigger and a moving
  // side among them and overlapping wide bounds. The list of them is kept in serial order from
  // step to step and renewed only for the proxies that changed since (see markChanged): a step
  // walks it once, merging in the new pairs of the changed proxies, and needs no other search and
  // no sort but that of the new pairs.
  struct Candidate {
    uint32_t a;     // the older
    uint32_t bits;  // the younger, and whether they were in contact after the last step
    static constexpr uint32_t kTouching = 1u << 31;
    static constexpr uint32_t kGone = 1u << 30;  // while a step works: over, not to be kept
    uint32_t b() const { return bits & ~(kTouching | kGone); }
    bool touching() const { return bits & kTouching; }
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
  bool holds(const Candidate& c) const { return !ended_[c.a] && !ended_[c.b()]; }
  void endContacts(uint32_t id) {
    ended_[id] = 1;
    markChanged(id);
  }
  void setFlag(uint32_t id, uint8_t flag, bool on) {
    meta_[id].flags = on ? (meta_[id].flags | flag) : (meta_[id].flags & ~flag);
  }
  // What the exact test of a candidate reads of each side, packed: a sphere or a capsule as the
  // segment from p along ab (none for a sphere) with `den` the squared length of ab, or 1 where
  // closestOnSegment takes the segment for a point; other shapes are tested from the proxy itself.
  struct Near {
    Vec3 p;
    float radius = 0;
    Vec3 ab;
    float den = 1;
  };
  // The form of each proxy's shape, as bits that pick the test and the capsule side of a pair
  // without comparisons: bit 0 for a shape tested from the proxy, bit 1 for a capsule (and such a
  // shape), and a form or'ed with its shift right is all ones but for a sphere's.
  static constexpr uint32_t kSphereForm = 0, kCapsuleForm = 0xFFFFFFFEu, kOtherForm = 0xFFFFFFFFu;
  void place(uint32_t id);
  // Continuous spheres: the sweep starts afresh where the sphere is now.
  void restartSweep(uint32_t id);
  // The bounds that contacts are tested in: with a continuous sphere's way.
  Aabb sweptBounds(uint32_t id) const;
  SweptSphere sweptOf(uint32_t id) const;
  // How far along the step (0 to 1) a pair with a swept sphere first touched.
  float firstTouch(uint32_t a, uint32_t b) const;
  // Puts the step's Enter and Stay events of swept spheres in the order of their first touch.
  void orderSweptEntries(EventList& out);
  static bool touches(const Near& capsule, const Near& sphere);
  // The exact test of a pair with a box or of two capsules: the moving side first, the older of
  // two moving ones.
  bool inContactOther(uint32_t a, uint32_t b) const;
  // Aabb::overlaps without a branch per axis: in the contact search the answer is a toss-up.
  static bool meet(const Aabb& x, const Aabb& y) {
    return (x.min.x <= y.max.x) & (x.max.x >= y.min.x) & (x.min.y <= y.max.y) & (x.max.y >= y.min.y) &
           (x.min.z <= y.max.z) & (x.max.z >= y.min.z);
  }
  // The proxy's candidates are out of date: its bounds left its wide bounds, or a flag, its group
  // or its presence changed.
  void markChanged(uint32_t id) {
    if (changed_[id]) return;
    changed_[id] = 1;
    changedList_.push_back(id);
  }
  // Sets the wide bounds from the bounds; `follow` stretches them along the proxy's way since it
  // was last placed.
  void widen(uint32_t id, bool follow);
  // The pairs the changed proxies make now, as sorted keys (lower rank, higher rank) of `bits`
  // bits a side, at newKeys_.
  void findNewPairs(int bits);
  void rankBySerial();
  void sortBySerial(std::vector<uint32_t>& ids) const;
  // Sorts n keys of `bits` bits, using tmp as much as keys; gives whichever holds the result.
  static const uint64_t* radixSort(uint64_t* keys, uint64_t* tmp, size_t n, int bits);

  SpatialHash grid_;
  std::vector<ColliderProxy> proxies_;
  // By id: where a sphere stood at the last step, and whether its packed shape is the capsule of
  // its way since (a continuous one that moved); those are listed, to be set back after the step.
  std::vector<Vec3> sweepFrom_;
  std::vector<char> sweeps_;
  std::vector<uint32_t> sweepList_;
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
  std::vector<Near> near_;
  std::vector<uint32_t> form_;      // by id
  std::vector<Vec3> placedFrom_;    // centre of the bounds when the wide bounds were last set
  std::vector<uint32_t> placedAt_;  // and the step
  uint32_t step_ = 0;
  std::vector<Meta> meta_;
  std::vector<char> live_;
  std::vector<char> ended_;  // since the last step; always changed too
  std::vector<uint32_t> free_;
  int count_ = 0;
  std::vector<uint32_t> order_;  // live proxies by serial
  std::vector<uint32_t> rank_;   // by id: place in order_, once rankBySerial has run
  bool ranksStale_ = false;
  std::vector<char> changed_;
  std::vector<uint32_t> changedList_;
  // Only grown, so that a step writes into them without a check apiece; the first
  // candidateCount_ of candidates_ are in use.
  std::vector<Candidate> candidates_, next_;
  size_t candidateCount_ = 0;
  std::vector<uint8_t> now_;  // by place in the list a step works on: in contact now
  // Only grown; the new pairs of a step are the first newKeyCount_ at newKeys_, in one of them.
  std::vector<uint64_t> keys_, keysTmp_;
  const uint64_t* newKeys_ = nullptr;
  size_t newKeyCount_ = 0;
  std::vector<uint32_t> seen_;  // by id: the stamp of the last search that met the proxy
  uint32_t seenStamp_ = 0;
  EventList scratchEvents_;
  mutable std::vector<std::pair<uint64_t, uint32_t>> sortScratch_;
};

}  // namespace sw
