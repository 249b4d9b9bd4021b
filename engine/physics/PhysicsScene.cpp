#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/Overlap.h"
#include "engine/physics/RayTests.h"
#include "engine/physics/SweptSphere.h"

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
  r.proxy.bounds = boundsOf(p.shape);
  r.live = true;
  restartSweep(id);
  widen(id, false);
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
  auto at = std::lower_bound(order_.begin(), order_.end(), r.proxy.serial,
                             [this](uint32_t o, uint64_t s) { return records_[o].proxy.serial < s; });
  while (at != order_.end() && *at != id) ++at;
  if (at != order_.end()) order_.erase(at);
  ranksStale_ = true;
  endContacts(id);
  r.sweeps = false;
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
  for (auto& v : layerVersion_) ++v;
}

void PhysicsScene::widen(uint32_t id, bool follow) {
  Record& r = records_[id];
  const Aabb b = sweptBounds(id);
  const Vec3 centre = (b.min + b.max) * 0.5f;
  Aabb w = b;
  if (r.proxy.moving) {
    Vec3 m{kMargin, kMargin, kMargin};
    w = {b.min - m, b.max + m};
    if (follow) {
      // Stretched ahead by the way it went since it was last placed, as far as it goes in
      // kAhead steps at that pace; a jump stretches nothing.
      const uint32_t steps = std::max(1u, step_ - r.placedAt);
      const Vec3 ahead = (centre - r.placedFrom) * (static_cast<float>(kAhead) / static_cast<float>(steps));
      if (ahead.sqrMagnitude() <= kFarthestAhead * kFarthestAhead) {
        w.min = {std::min(w.min.x, w.min.x + ahead.x), std::min(w.min.y, w.min.y + ahead.y),
                 std::min(w.min.z, w.min.z + ahead.z)};
        w.max = {std::max(w.max.x, w.max.x + ahead.x), std::max(w.max.y, w.max.y + ahead.y),
                 std::max(w.max.z, w.max.z + ahead.z)};
      }
    }
  }
  r.wide = w;
  r.placedFrom = centre;
  r.placedAt = step_;
}

void PhysicsScene::setShape(uint32_t id, const Shape& s) {
  Record& r = records_[id];
  ColliderProxy& p = r.proxy;
  touchLayer(p.layer);
  const bool wasSphere = std::holds_alternative<Sphere>(p.shape);
  p.shape = s;
  p.bounds = boundsOf(s);
  if (const Sphere* now = std::get_if<Sphere>(&s);
      now && wasSphere && p.continuous && p.moving && p.enabled) {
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
  widen(id, true);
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
  restartSweep(id);
  widen(id, false);
  if (p.enabled) grid_.update(id, records_[id].wide);
  markChanged(id);
}

void PhysicsScene::setContinuous(uint32_t id, bool c) {
  ColliderProxy& p = records_[id].proxy;
  if (p.continuous == c) return;
  p.continuous = c;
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

std::vector<PhysicsScene::Contact> PhysicsScene::contacts() const {
  std::vector<Contact> out;
  for (const Candidate& c : candidates_)
    if (c.touching && holds(c))
      out.push_back({records_[c.a].proxy.serial, records_[c.b].proxy.serial, c.a, c.b});
  return out;
}

uint64_t PhysicsScene::queryKinds(LayerMask layers) const {
  // Layer n's solid kind is bit 2n, its trigger kind bit 2n + 1.
  uint64_t solid = 0;
  for (int l = 0; l < 32; ++l)
    if (layers.contains(l)) solid |= uint64_t(1) << (2 * l);
  return queriesHitTriggers ? solid | (solid << 1) : solid;
}

void PhysicsScene::sortBySerial(std::vector<uint32_t>& ids) const {
  std::sort(ids.begin(), ids.end(),
            [this](uint32_t a, uint32_t b) { return records_[a].proxy.serial < records_[b].proxy.serial; });
}

uint64_t PhysicsScene::version(LayerMask layers) const {
  uint64_t sum = 0;  // versions only grow, so an unchanged sum means no layer changed
  for (uint32_t b = layers.bits; b; b &= b - 1) sum += layerVersion_[std::countr_zero(b)];
  return sum;
}

void PhysicsScene::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                 std::vector<uint32_t>& out) const {
  overlapShape(Sphere{center, radius}, layers, out);
}

void PhysicsScene::overlapShape(const Shape& s, LayerMask layers, std::vector<uint32_t>& out) const {
  out.clear();
  Aabb b = boundsOf(s);
  grid_.query(b, queryKinds(layers), [&](uint32_t id) {
    const ColliderProxy& p = records_[id].proxy;
    if (seenByQueries(p, layers) && p.bounds.overlaps(b) && overlaps(s, p.shape)) out.push_back(id);
  });
  sortBySerial(out);
}

bool PhysicsScene::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                           RaycastResult& out) const {
  Vec3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  uint64_t bestSerial = 0;
  float best = maxDistance;
  Vec3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
  grid_.walkRay(origin, dir, maxDistance, queryKinds(layers), [&](uint32_t id) -> float {
    const ColliderProxy& p = records_[id].proxy;
    float reach = found ? best : INFINITY;
    if (!seenByQueries(p, layers)) return reach;
    // Slab test against the bounds before the exact test.
    float t0 = 0, t1 = best;
    const float o[3] = {origin.x, origin.y, origin.z}, iv[3] = {inv.x, inv.y, inv.z};
    const float lo[3] = {p.bounds.min.x, p.bounds.min.y, p.bounds.min.z};
    const float hi[3] = {p.bounds.max.x, p.bounds.max.y, p.bounds.max.z};
    for (int i = 0; i < 3; ++i) {
      float a = (lo[i] - o[i]) * iv[i], b = (hi[i] - o[i]) * iv[i];
      if (std::isnan(a) || std::isnan(b)) continue;  // parallel ray lying on a face plane
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    if (t0 > t1) return reach;
    ShapeRayHit h;
    if (!rayShape(origin, dir, best, p.shape, h)) return reach;
    if (!found || h.distance < best || (h.distance == best && p.serial < bestSerial)) {
      found = true;
      best = h.distance;
      bestSerial = p.serial;
      out.proxy = id;
      out.hit = h;
    }
    return best;
  });
  return found;
}

void PhysicsScene::rankBySerial() {
  if (!ranksStale_) return;
  for (uint32_t i = 0; i < order_.size(); ++i) records_[order_[i]].rank = i;
  ranksStale_ = false;
}

bool PhysicsScene::inContact(uint32_t a, uint32_t b) const {
  const Record& x = records_[a];
  const Record& y = records_[b];
  // The bounds first, but for a sphere against a sphere or a capsule: its exact test costs no more.
  const bool ball = (!x.sweeps && std::holds_alternative<Sphere>(x.proxy.shape)) ||
                    (!y.sweeps && std::holds_alternative<Sphere>(y.proxy.shape));
  const bool box = std::holds_alternative<OrientedBox>(x.proxy.shape) ||
                   std::holds_alternative<OrientedBox>(y.proxy.shape);
  if ((box || !ball) && !sweptBounds(a).overlaps(sweptBounds(b))) return false;
  if (x.sweeps && y.sweeps) {
    // Both on their way: a's way as seen from b, which stands where it started.
    const SweptSphere sb = sweptOf(b);
    return overlapSphereCapsule(sb.start(), sweptOf(a).relativeTo(sb).way());
  }
  const Shape xs = x.sweeps ? Shape{sweptOf(a).way()} : x.proxy.shape;
  const Shape ys = y.sweeps ? Shape{sweptOf(b).way()} : y.proxy.shape;
  return x.proxy.moving ? overlaps(xs, ys) : overlaps(ys, xs);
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
  return {r.sweepFrom, std::get<Sphere>(r.proxy.shape)};
}

float PhysicsScene::firstTouch(uint32_t a, uint32_t b) const {
  const uint32_t m = records_[a].sweeps ? a : b, o = m == a ? b : a;
  if (!records_[o].sweeps) return sw::firstTouch(sweptOf(m), records_[o].proxy.shape);
  const SweptSphere so = sweptOf(o);
  return sw::firstTouch(sweptOf(m).relativeTo(so), so.start());
}

void PhysicsScene::orderSweptEntries(std::vector<TriggerEvent>& out) {
  auto& entries = entryScratch_;
  entries.clear();
  for (size_t i = 0; i < out.size(); ++i) {
    const TriggerEvent& e = out[i];
    if (e.phase == TriggerPhase::Enter && (records_[e.a].sweeps || records_[e.b].sweeps))
      entries.push_back({firstTouch(e.a, e.b), i});
  }
  if (entries.size() < 2) return;
  // Each Enter is followed by its Stay: the two move together, into the places the entries had.
  auto& slots = slotScratch_;
  slots.clear();
  for (const auto& e : entries) slots.push_back(e.second);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  auto& blocks = blockScratch_;
  blocks.clear();
  for (const auto& e : entries) {
    blocks.push_back(out[e.second]);
    blocks.push_back(out[e.second + 1]);
  }
  for (size_t k = 0; k < slots.size(); ++k) {
    out[slots[k]] = blocks[2 * k];
    out[slots[k] + 1] = blocks[2 * k + 1];
  }
}

void PhysicsScene::findNewPairs(int bits) {
  newKeys_.clear();
  for (uint32_t id : changedList_) {
    const Record& p = records_[id];
    if (!p.live || !p.proxy.enabled) continue;
    const uint64_t pr = p.rank;
    // A solid proxy needs a trigger on the other side: odd kinds are triggers.
    const uint64_t kinds = p.proxy.isTrigger ? SpatialHash::kAllKinds : 0xAAAAAAAAAAAAAAAAull;
    grid_.visitNear(id, kinds, [&](uint32_t other) {
      const Record& q = records_[other];
      const uint64_t qr = q.rank;
      // Two changed proxies meet from both sides; the meeting from the lower serial is kept.
      if (q.changed && qr < pr) return;
      if (!q.proxy.enabled || !(p.proxy.isTrigger || q.proxy.isTrigger) ||
          !(p.proxy.moving || q.proxy.moving) || p.proxy.group == q.proxy.group || !p.wide.overlaps(q.wide))
        return;
      newKeys_.push_back(pr < qr ? (pr << bits) | qr : (qr << bits) | pr);
    });
  }
  std::sort(newKeys_.begin(), newKeys_.end());
}

void PhysicsScene::stepTriggers(std::vector<TriggerEvent>& out) {
  ++step_;
  rankBySerial();
  // Pairs are named by keys (lower rank, higher rank): in key order they are in serial order.
  const int bits = std::max(1, static_cast<int>(std::bit_width(order_.size())));
  const uint64_t low = (uint64_t(1) << bits) - 1;
  findNewPairs(bits);
  // The kept candidates and the new pairs, merged in key order, with whether they were in
  // contact. A pair of the last list with a changed side is dropped; if it was in contact and
  // neither side ended it, the contact goes on in the same pair found again, or is over (it is
  // listed once more to say so, and not kept).
  const std::vector<uint64_t>& keys = newKeys_;
  std::vector<Candidate>& list = next_;
  list.clear();
  auto addNew = [&](uint64_t key, bool touching) {
    list.push_back({order_[key >> bits], order_[key & low], touching});
  };
  size_t j = 0;
  for (const Candidate& c : candidates_) {
    const bool dropped = records_[c.a].changed || records_[c.b].changed;
    if (dropped && !(c.touching && holds(c))) continue;
    const uint64_t key = (uint64_t(records_[c.a].rank) << bits) | records_[c.b].rank;
    while (j < keys.size() && keys[j] < key) addNew(keys[j++], false);
    if (dropped && j < keys.size() && keys[j] == key) {
      addNew(keys[j++], true);
      continue;
    }
    list.push_back({c.a, c.b, c.touching, dropped});
  }
  while (j < keys.size()) addNew(keys[j++], false);

  // Enter and Stay on the step a contact starts, Stay while it lasts, Leave when it is over.
  out.clear();
  candidates_.clear();
  for (const Candidate& c : list) {
    const bool on = !c.gone && inContact(c.a, c.b);
    if (on && !c.touching) out.push_back({TriggerPhase::Enter, c.a, c.b});
    if (on) out.push_back({TriggerPhase::Stay, c.a, c.b});
    if (!on && c.touching) out.push_back({TriggerPhase::Leave, c.a, c.b});
    if (!c.gone) candidates_.push_back({c.a, c.b, on});
  }
  for (uint32_t id : changedList_) records_[id].changed = records_[id].ended = false;
  changedList_.clear();
  if (!sweepList_.empty()) {
    orderSweptEntries(out);
    // The next step's ways start here.
    for (uint32_t id : sweepList_)
      if (valid(id)) restartSweep(id);
    sweepList_.clear();
  }
}

}  // namespace sw
