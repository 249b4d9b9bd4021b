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
    id = static_cast<uint32_t>(proxies_.size());
    proxies_.emplace_back();
    placedFrom_.emplace_back();
    placedAt_.push_back(0);
    sweepFrom_.emplace_back();
    sweeps_.push_back(0);
    meta_.emplace_back();
    live_.push_back(0);
    ended_.push_back(0);
    changed_.push_back(0);
    rank_.push_back(0);
  }
  ColliderProxy& q = proxies_[id];
  q = p;
  q.bounds = boundsOf(p.shape);
  live_[id] = 1;
  Meta& m = meta_[id];
  m.group = q.group;
  m.flags = (q.enabled ? kEnabled : 0) | (q.isTrigger ? kTrigger : 0) | (q.moving ? kMoving : 0);
  sweeps_[id] = 0;
  restartSweep(id);
  widen(id, false);
  endContacts(id);  // whatever this id had before
  auto at = std::lower_bound(order_.begin(), order_.end(), q.serial,
                             [this](uint32_t o, uint64_t s) { return proxies_[o].serial < s; });
  order_.insert(at, id);
  ranksStale_ = true;
  ++count_;
  touchLayer(q.layer);
  if (q.enabled) grid_.insert(id, meta_[id].wide, kindOf(q));
  return id;
}

void PhysicsScene::remove(uint32_t id) {
  if (!valid(id)) return;
  touchLayer(proxies_[id].layer);
  grid_.remove(id);
  uint64_t serial = proxies_[id].serial;
  auto at = std::lower_bound(order_.begin(), order_.end(), serial,
                             [this](uint32_t o, uint64_t s) { return proxies_[o].serial < s; });
  while (at != order_.end() && *at != id) ++at;
  if (at != order_.end()) order_.erase(at);
  ranksStale_ = true;
  endContacts(id);
  sweeps_[id] = 0;
  live_[id] = 0;
  meta_[id].flags = 0;
  proxies_[id].user = nullptr;
  --count_;
  free_.push_back(id);
}

void PhysicsScene::clear() {
  grid_.clear();
  proxies_.clear();
  placedFrom_.clear();
  placedAt_.clear();
  sweepFrom_.clear();
  sweeps_.clear();
  sweepList_.clear();
  meta_.clear();
  live_.clear();
  ended_.clear();
  free_.clear();
  order_.clear();
  rank_.clear();
  changed_.clear();
  changedList_.clear();
  candidates_.clear();
  count_ = 0;
  for (auto& v : layerVersion_) ++v;
}

void PhysicsScene::widen(uint32_t id, bool follow) {
  const Aabb b = sweptBounds(id);
  const Vec3 centre = (b.min + b.max) * 0.5f;
  Aabb w = b;
  if (meta_[id].flags & kMoving) {
    Vec3 m{kMargin, kMargin, kMargin};
    w = {b.min - m, b.max + m};
    if (follow) {
      // Stretched ahead by the way it went since it was last placed, as far as it goes in
      // kAhead steps at that pace; a jump stretches nothing.
      const uint32_t steps = std::max(1u, step_ - placedAt_[id]);
      const Vec3 ahead =
          (centre - placedFrom_[id]) * (static_cast<float>(kAhead) / static_cast<float>(steps));
      if (ahead.sqrMagnitude() <= kFarthestAhead * kFarthestAhead) {
        w.min = {std::min(w.min.x, w.min.x + ahead.x), std::min(w.min.y, w.min.y + ahead.y),
                 std::min(w.min.z, w.min.z + ahead.z)};
        w.max = {std::max(w.max.x, w.max.x + ahead.x), std::max(w.max.y, w.max.y + ahead.y),
                 std::max(w.max.z, w.max.z + ahead.z)};
      }
    }
  }
  meta_[id].wide = w;
  placedFrom_[id] = centre;
  placedAt_[id] = step_;
}

void PhysicsScene::setShape(uint32_t id, const Shape& s) {
  ColliderProxy& p = proxies_[id];
  touchLayer(p.layer);
  const bool wasSphere = std::holds_alternative<Sphere>(p.shape);
  p.shape = s;
  p.bounds = boundsOf(s);
  if (const Sphere* now = std::get_if<Sphere>(&s); now && wasSphere && p.continuous && p.moving && p.enabled) {
    const bool way = !(now->center == sweepFrom_[id]);
    if (way && !sweeps_[id]) sweepList_.push_back(id);
    sweeps_[id] = way;
  } else {
    sweeps_[id] = 0;
    restartSweep(id);
  }
  const Aabb b = sweptBounds(id);
  const Aabb& w = meta_[id].wide;
  if (b.min.x >= w.min.x && b.min.y >= w.min.y && b.min.z >= w.min.z && b.max.x <= w.max.x &&
      b.max.y <= w.max.y && b.max.z <= w.max.z)
    return;
  widen(id, true);
  if (p.enabled) grid_.update(id, meta_[id].wide);
  markChanged(id);
}

void PhysicsScene::setLayer(uint32_t id, int layer) {
  if (proxies_[id].layer == layer) return;
  touchLayer(proxies_[id].layer);
  touchLayer(layer);
  proxies_[id].layer = layer;
  grid_.setKind(id, kindOf(proxies_[id]));
}

void PhysicsScene::setTrigger(uint32_t id, bool t) {
  if (proxies_[id].isTrigger == t) return;
  proxies_[id].isTrigger = t;
  touchLayer(proxies_[id].layer);
  grid_.setKind(id, kindOf(proxies_[id]));
  setFlag(id, kTrigger, t);
  endContacts(id);
}

void PhysicsScene::setMoving(uint32_t id, bool m) {
  if (proxies_[id].moving == m) return;
  proxies_[id].moving = m;
  setFlag(id, kMoving, m);
  restartSweep(id);
  widen(id, false);
  if (proxies_[id].enabled) grid_.update(id, meta_[id].wide);
  markChanged(id);
}

void PhysicsScene::setContinuous(uint32_t id, bool c) {
  if (proxies_[id].continuous == c) return;
  proxies_[id].continuous = c;
  restartSweep(id);
}

void PhysicsScene::setGroup(uint32_t id, uint64_t g) {
  if (proxies_[id].group == g) return;
  proxies_[id].group = g;
  meta_[id].group = g;
  markChanged(id);
}

void PhysicsScene::setEnabled(uint32_t id, bool e) {
  ColliderProxy& p = proxies_[id];
  if (p.enabled == e) return;
  p.enabled = e;
  touchLayer(p.layer);
  setFlag(id, kEnabled, e);
  restartSweep(id);
  if (e) {
    markChanged(id);
    grid_.insert(id, meta_[id].wide, kindOf(p));
  } else {
    endContacts(id);
    grid_.remove(id);
  }
}

std::vector<PhysicsScene::Contact> PhysicsScene::contacts() const {
  std::vector<Contact> out;
  for (const Candidate& c : candidates_)
    if (c.touching() && holds(c))
      out.push_back({proxies_[c.a].serial, proxies_[c.b()].serial, c.a, c.b()});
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
  if (ids.size() < 2) return;
  // Sorting the serials themselves, not ids looked up through the proxies.
  auto& s = sortScratch_;
  s.clear();
  for (uint32_t id : ids) s.push_back({proxies_[id].serial, id});
  std::sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < s.size(); ++i) ids[i] = s[i].second;
}

uint64_t PhysicsScene::version(LayerMask layers) const {
  uint64_t sum = 0;  // versions only grow, so an unchanged sum means no layer changed
  for (uint32_t b = layers.bits; b; b &= b - 1) sum += layerVersion_[std::countr_zero(b)];
  return sum;
}

void PhysicsScene::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                 std::vector<uint32_t>& out) const {
  out.clear();
  Sphere s{center, radius};
  grid_.query(s.bounds(), queryKinds(layers), [&](uint32_t id) {
    const ColliderProxy& p = proxies_[id];
    if (!seenByQueries(p, layers)) return;
    if (!p.bounds.overlaps(s.bounds())) return;
    bool hit;
    if (auto* sp = std::get_if<Sphere>(&p.shape)) {
      float rr = radius + sp->radius;
      hit = (sp->center - center).sqrMagnitude() <= rr * rr;
    } else if (auto* bx = std::get_if<OrientedBox>(&p.shape)) {
      hit = overlapSphereBox(s, *bx);
    } else {
      hit = overlapSphereCapsule(s, std::get<Capsule>(p.shape));
    }
    if (hit) out.push_back(id);
  });
  sortBySerial(out);
}

void PhysicsScene::overlapShape(const Shape& s, LayerMask layers, std::vector<uint32_t>& out) const {
  out.clear();
  Aabb b = boundsOf(s);
  grid_.query(b, queryKinds(layers), [&](uint32_t id) {
    const ColliderProxy& p = proxies_[id];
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
    const ColliderProxy& p = proxies_[id];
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
  for (uint32_t i = 0; i < order_.size(); ++i) rank_[order_[i]] = i;
  ranksStale_ = false;
}

bool PhysicsScene::inContact(uint32_t a, uint32_t b) const {
  const ColliderProxy& x = proxies_[a];
  const ColliderProxy& y = proxies_[b];
  // The bounds first, but for a sphere against a sphere or a capsule: its exact test costs no more.
  const bool ball = (!sweeps_[a] && std::holds_alternative<Sphere>(x.shape)) ||
                    (!sweeps_[b] && std::holds_alternative<Sphere>(y.shape));
  const bool box = std::holds_alternative<OrientedBox>(x.shape) || std::holds_alternative<OrientedBox>(y.shape);
  if ((box || !ball) && !sweptBounds(a).overlaps(sweptBounds(b))) return false;
  if (sweeps_[a] && sweeps_[b]) {
    // Both on their way: a's way as seen from b, which stands where it started.
    const SweptSphere sb = sweptOf(b);
    return overlapSphereCapsule(sb.start(), sweptOf(a).relativeTo(sb).way());
  }
  const Shape xs = sweeps_[a] ? Shape{sweptOf(a).way()} : x.shape;
  const Shape ys = sweeps_[b] ? Shape{sweptOf(b).way()} : y.shape;
  return x.moving ? overlaps(xs, ys) : overlaps(ys, xs);
}

void PhysicsScene::restartSweep(uint32_t id) {
  if (const Sphere* s = std::get_if<Sphere>(&proxies_[id].shape)) sweepFrom_[id] = s->center;
  sweeps_[id] = 0;
}

Aabb PhysicsScene::sweptBounds(uint32_t id) const {
  return sweeps_[id] ? sweptOf(id).bounds() : proxies_[id].bounds;
}

SweptSphere PhysicsScene::sweptOf(uint32_t id) const {
  return {sweepFrom_[id], std::get<Sphere>(proxies_[id].shape)};
}

float PhysicsScene::firstTouch(uint32_t a, uint32_t b) const {
  const uint32_t m = sweeps_[a] ? a : b, o = m == a ? b : a;
  if (!sweeps_[o]) return sw::firstTouch(sweptOf(m), proxies_[o].shape);
  const SweptSphere so = sweptOf(o);
  return sw::firstTouch(sweptOf(m).relativeTo(so), so.start());
}

void PhysicsScene::orderSweptEntries(std::vector<TriggerEvent>& out) {
  auto& entries = entryScratch_;
  entries.clear();
  for (size_t i = 0; i < out.size(); ++i) {
    const TriggerEvent& e = out[i];
    if (e.phase == TriggerPhase::Enter && (sweeps_[e.a] | sweeps_[e.b])) entries.push_back({firstTouch(e.a, e.b), i});
  }
  if (entries.size() < 2) return;
  // Each Enter is followed by its Stay: the two move together, into the places the entries had.
  auto& slots = slotScratch_;
  slots.clear();
  for (const auto& e : entries) slots.push_back(e.second);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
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
    if (!valid(id) || !(meta_[id].flags & kEnabled)) continue;
    const Meta& p = meta_[id];
    const uint64_t pr = rank_[id];
    // A solid proxy needs a trigger on the other side: odd kinds are triggers.
    const uint64_t kinds = (p.flags & kTrigger) ? SpatialHash::kAllKinds : 0xAAAAAAAAAAAAAAAAull;
    grid_.visitNear(id, kinds, [&](uint32_t other) {
      const Meta& q = meta_[other];
      const uint64_t qr = rank_[other];
      // Two changed proxies meet from both sides; the meeting from the lower serial is kept.
      if (changed_[other] && qr < pr) return;
      const uint8_t either = p.flags | q.flags;
      if (!(q.flags & kEnabled) || !(either & kTrigger) || !(either & kMoving) || p.group == q.group ||
          !p.wide.overlaps(q.wide))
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
  auto addNew = [&](uint64_t key, uint32_t flags) { list.push_back({order_[key >> bits], order_[key & low] | flags}); };
  size_t j = 0;
  for (const Candidate& c : candidates_) {
    const uint32_t b = c.b();
    const bool dropped = changed_[c.a] || changed_[b];
    if (dropped && !(c.touching() && holds(c))) continue;
    const uint64_t key = (uint64_t(rank_[c.a]) << bits) | rank_[b];
    while (j < keys.size() && keys[j] < key) addNew(keys[j++], 0);
    if (dropped && j < keys.size() && keys[j] == key) {
      addNew(keys[j++], Candidate::kTouching);
      continue;
    }
    list.push_back({c.a, c.bits | (dropped ? Candidate::kGone : 0)});
  }
  while (j < keys.size()) addNew(keys[j++], 0);

  // Enter and Stay on the step a contact starts, Stay while it lasts, Leave when it is over.
  out.clear();
  candidates_.clear();
  for (const Candidate& c : list) {
    const uint32_t a = c.a, b = c.b();
    const bool gone = c.bits & Candidate::kGone;
    const bool on = !gone && inContact(a, b);
    if (on && !c.touching()) out.push_back({TriggerPhase::Enter, a, b});
    if (on) out.push_back({TriggerPhase::Stay, a, b});
    if (!on && c.touching()) out.push_back({TriggerPhase::Leave, a, b});
    if (!gone) candidates_.push_back({a, b | (on ? Candidate::kTouching : 0)});
  }
  for (uint32_t id : changedList_) changed_[id] = ended_[id] = 0;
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
