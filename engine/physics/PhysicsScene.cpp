/*
 * Stores collider proxies by id and keeps in step with them an order sorted by serial, a grid of
 * widened bounds for the enabled ones and a version per layer. Each setter does the upkeep its own
 * field needs, such as moving the proxy in the grid or ending its contacts. A continuous moving
 * sphere also remembers where its sweep began, and its bounds then cover the way from there to its
 * present place.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <bit>

namespace sw {

uint32_t PhysicsScene::add(const ColliderProxy& p) {
  uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[id];
  r.proxy = p;
  // Worked out from the shape, so bounds passed in by the caller do not count.
  r.proxy.bounds = boundsOf(p.shape);
  r.live = true;
  restartSweep(id);
  widen(id);
  endContacts(id);  // whatever this id had before
  auto at = std::lower_bound(order_.begin(), order_.end(), p.serial,
                             [this](uint32_t o, uint64_t s) { return records_[o].proxy.serial < s; });
  order_.insert(at, id);
  ranksStale_ = true;
  ++count_;
  touchLayer(p.layer);
  if (p.enabled) grid_.insert(id, r.wide, kindOf(p));
  return id;
}

void PhysicsScene::remove(uint32_t id) {
  if (!valid(id)) return;
  Record& r = records_[id];
  touchLayer(r.proxy.layer);
  grid_.remove(id);
  // The serial finds the place; the walk after it settles which entry is this id, should serials
  // be equal.
  auto at = std::lower_bound(order_.begin(), order_.end(), r.proxy.serial,
                             [this](uint32_t o, uint64_t s) { return records_[o].proxy.serial < s; });
  while (at != order_.end() && *at != id) ++at;
  if (at != order_.end()) order_.erase(at);
  ranksStale_ = true;
  endContacts(id);
  r.sweeps = false;
  // The record stays where it is, since ids are indexes into records_; add hands the id out again.
  r.live = false;
  r.proxy.user = nullptr;
  --count_;
  free_.push_back(id);
}

void PhysicsScene::clear() {
  grid_.clear();
  records_.clear();
  free_.clear();
  order_.clear();
  changedList_.clear();
  sweepList_.clear();
  candidates_.clear();
  count_ = 0;
  // Versions grow on instead of starting over, so an answer kept from before cannot pass as
  // current.
  for (auto& v : layerVersion_) ++v;
}

void PhysicsScene::widen(uint32_t id) {
  Record& r = records_[id];
  const Aabb b = sweptBounds(id);
  // The margin lets small moves stay inside the wide box, so that setShape can leave the grid
  // alone.
  const Vec3 m = r.proxy.moving ? Vec3{kMargin, kMargin, kMargin} : Vec3{};
  r.wide = {b.min - m, b.max + m};
}

void PhysicsScene::setShape(uint32_t id, const Shape& s) {
  Record& r = records_[id];
  ColliderProxy& p = r.proxy;
  // Needed even when the wide box still fits below, because the exact shape may have changed.
  touchLayer(p.layer);
  const bool wasSphere = std::holds_alternative<Sphere>(p.shape);
  p.shape = s;
  p.bounds = boundsOf(s);
  // Without a sphere before this one, sweepFrom would not be a centre to sweep from, so the sweep
  // restarts instead.
  if (const Sphere* now = std::get_if<Sphere>(&s);
      now && wasSphere && p.continuous && p.moving && p.enabled) {
    // sweepFrom is not moved here: going from A to B and then to C before a restart makes one
    // straight sweep from A to C.
    const bool way = !(now->center == r.sweepFrom);
    if (way && !r.sweeps) sweepList_.push_back(id);
    r.sweeps = way;
  } else {
    restartSweep(id);
  }
  const Aabb b = sweptBounds(id);
  const Aabb& w = r.wide;
  if (b.min.x >= w.min.x && b.min.y >= w.min.y && b.min.z >= w.min.z && b.max.x <= w.max.x &&
      b.max.y <= w.max.y && b.max.z <= w.max.z)
    return;
  widen(id);
  // While disabled only the wide box is kept up, ready for setEnabled to insert.
  if (p.enabled) grid_.update(id, r.wide);
  markChanged(id);
}

void PhysicsScene::setLayer(uint32_t id, int layer) {
  ColliderProxy& p = records_[id].proxy;
  if (p.layer == layer) return;
  touchLayer(p.layer);
  touchLayer(layer);
  p.layer = layer;
  grid_.setKind(id, kindOf(p));
}

void PhysicsScene::setTrigger(uint32_t id, bool t) {
  ColliderProxy& p = records_[id].proxy;
  if (p.isTrigger == t) return;
  p.isTrigger = t;
  touchLayer(p.layer);
  grid_.setKind(id, kindOf(p));
  endContacts(id);
}

void PhysicsScene::setMoving(uint32_t id, bool m) {
  ColliderProxy& p = records_[id].proxy;
  if (p.moving == m) return;
  p.moving = m;
  // Has to precede widen, which reads the sweep flag through sweptBounds.
  restartSweep(id);
  widen(id);
  if (p.enabled) grid_.update(id, records_[id].wide);
  markChanged(id);
}

void PhysicsScene::setContinuous(uint32_t id, bool c) {
  ColliderProxy& p = records_[id].proxy;
  if (p.continuous == c) return;
  p.continuous = c;
  // Dropping a sweep leaves bounds that the wide box already covers, so the grid needs no update.
  restartSweep(id);
}

void PhysicsScene::setGroup(uint32_t id, uint64_t g) {
  ColliderProxy& p = records_[id].proxy;
  if (p.group == g) return;
  p.group = g;
  markChanged(id);
}

void PhysicsScene::setEnabled(uint32_t id, bool e) {
  ColliderProxy& p = records_[id].proxy;
  if (p.enabled == e) return;
  p.enabled = e;
  touchLayer(p.layer);
  restartSweep(id);
  if (e) {
    markChanged(id);
    grid_.insert(id, records_[id].wide, kindOf(p));
  } else {
    endContacts(id);
    grid_.remove(id);
  }
}

uint64_t PhysicsScene::version(LayerMask layers) const {
  uint64_t sum = 0;  // versions only grow, so an unchanged sum means no layer changed
  // Each turn clears the lowest set bit: for bits 1010 it adds the versions of layers 1 and 3.
  // Sums compare only for the same mask.
  for (uint32_t b = layers.bits; b; b &= b - 1) sum += layerVersion_[std::countr_zero(b)];
  return sum;
}

void PhysicsScene::restartSweep(uint32_t id) {
  Record& r = records_[id];
  if (const Sphere* s = std::get_if<Sphere>(&r.proxy.shape)) r.sweepFrom = s->center;
  r.sweeps = false;
}

Aabb PhysicsScene::sweptBounds(uint32_t id) const {
  const Record& r = records_[id];
  return r.sweeps ? sweptOf(id).bounds() : r.proxy.bounds;
}

SweptSphere PhysicsScene::sweptOf(uint32_t id) const {
  const Record& r = records_[id];
  // Holds only for spheres, as std::get throws for another kind; sweptBounds asks only while
  // sweeps is set.
  return {r.sweepFrom, std::get<Sphere>(r.proxy.shape)};
}

}  // namespace sw
