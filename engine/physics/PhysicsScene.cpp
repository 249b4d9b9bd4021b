#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/FloatBits.h"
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
    near_.emplace_back();
    form_.push_back(kOtherForm);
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
  place(id);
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
  near_.clear();
  form_.clear();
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
  candidateCount_ = 0;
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
  place(id);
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
  for (size_t i = 0; i < candidateCount_; ++i)
    if (const Candidate& c = candidates_[i]; c.touching() && holds(c))
      out.push_back({proxies_[c.a].serial, proxies_[c.b()].serial, c.a, c.b()});
  return out;
}

void PhysicsScene::setLayerMeets(int layer, LayerMask layers) {
  if (layer < 0 || layer >= 32) return;
  uint64_t kinds = 0;
  for (int l = 0; l < 32; ++l)
    if (layers.contains(l)) kinds |= uint64_t(3) << (2 * l);
  meetKinds_[static_cast<size_t>(layer)] = kinds;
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

uint64_t PhysicsScene::versionOf(LayerMask layers) const {
  uint64_t sum = 0;  // versions only grow, so an unchanged sum means no layer changed
  for (uint32_t b = layers.bits; b; b &= b - 1) sum += layerVersion_[std::countr_zero(b)];
  return sum;
}

void PhysicsScene::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                 std::vector<uint32_t>& out) const {
  uint64_t version = versionOf(layers);
  uint32_t h = floatBits(center.x) * 0x9E3779B1u ^ floatBits(center.y) * 0x85EBCA77u ^
               floatBits(center.z) * 0xC2B2AE3Du ^ floatBits(radius) ^ layers.bits;
  QueryMemo& m = memo_[(h ^ (h >> 16)) % memo_.size()];
  if (m.version == version && m.radius == radius && m.center == center && m.layers == layers.bits &&
      m.hitTriggers == queriesHitTriggers) {
    out.assign(m.ids.begin(), m.ids.end());
    return;
  }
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
  m.center = center;
  m.radius = radius;
  m.layers = layers.bits;
  m.hitTriggers = queriesHitTriggers;
  m.version = version;
  m.ids.assign(out.begin(), out.end());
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

void PhysicsScene::place(uint32_t id) {
  const ColliderProxy& p = proxies_[id];
  Near& n = near_[id];
  n.ab = {};
  n.den = 1;
  if (sweeps_[id]) {
    // A swept sphere is the capsule of its way.
    const Capsule way = sweptOf(id).way();
    n.p = way.a;
    n.radius = way.radius;
    n.ab = way.b - way.a;
    n.den = std::max(n.ab.sqrMagnitude(), 1e-12f);
    form_[id] = kCapsuleForm;
  } else if (auto* sp = std::get_if<Sphere>(&p.shape)) {
    n.p = sp->center;
    n.radius = sp->radius;
    form_[id] = kSphereForm;
  } else if (auto* c = std::get_if<Capsule>(&p.shape)) {
    n.p = c->a;
    n.radius = c->radius;
    Vec3 ab = c->b - c->a;
    if (float len2 = ab.sqrMagnitude(); len2 > 1e-12f) {
      n.ab = ab;
      n.den = len2;
    }
    form_[id] = kCapsuleForm;
  } else {
    form_[id] = kOtherForm;
  }
}

// The crowd's usual pairs, a sphere against a sphere or a capsule, from the packed shapes:
// overlapSphereCapsule, with a sphere on the other side standing for a capsule of no length, which
// gives exactly what overlapSphereSphere gives for finite shapes. The bounds are not tested first:
// the answer is a toss-up, and a missed guess costs more than the test.
inline bool PhysicsScene::touches(const Near& c, const Near& s) {
  // std::clamp as max then min, which give the same for every input, NaN too.
  float t = std::min(std::max(Vec3::dot(s.p - c.p, c.ab) / c.den, 0.0f), 1.0f);
  Vec3 at = c.p + c.ab * t;
  float r = s.radius + c.radius;
  return (at - s.p).sqrMagnitude() <= r * r;
}

bool PhysicsScene::inContactOther(uint32_t a, uint32_t b) const {
  const ColliderProxy& x = proxies_[a];
  const ColliderProxy& y = proxies_[b];
  if (!(sweeps_[a] | sweeps_[b])) {
    if (!meet(x.bounds, y.bounds)) return false;
    return x.moving ? overlaps(x.shape, y.shape) : overlaps(y.shape, x.shape);
  }
  if (!meet(sweptBounds(a), sweptBounds(b))) return false;
  if (sweeps_[a] & sweeps_[b]) {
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
  if (sweeps_[id]) {
    sweeps_[id] = 0;
    place(id);
  }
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

void PhysicsScene::orderSweptEntries(EventList& out) {
  auto& entries = entryScratch_;
  entries.clear();
  for (size_t i = 0; i < out.size; ++i) {
    const TriggerEvent& e = out.data[i];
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
    blocks.push_back(out.data[e.second]);
    blocks.push_back(out.data[e.second + 1]);
  }
  for (size_t k = 0; k < slots.size(); ++k) {
    out.data[slots[k]] = blocks[2 * k];
    out.data[slots[k] + 1] = blocks[2 * k + 1];
  }
}

void PhysicsScene::EventList::reserve(size_t n) {
  if (n <= capacity) return;
  capacity = std::max(n, capacity * 2);
  // Left unset: the events are written before they are read. (The web build's library has no
  // make_unique_for_overwrite.)
  std::unique_ptr<TriggerEvent[]> grown(new TriggerEvent[capacity]);
  std::copy(begin(), end(), grown.get());
  data = std::move(grown);
}

// Least significant digit first, a counting pass per digit of up to 8 bits: the counts stay small
// next to the few thousand keys of a step.
const uint64_t* PhysicsScene::radixSort(uint64_t* keys, uint64_t* tmp, size_t n, int bits) {
  if (n < 64) {
    std::sort(keys, keys + n);
    return keys;
  }
  int passes = std::max(1, (bits + 7) / 8);
  int digit = (bits + passes - 1) / passes;
  uint32_t count[1u << 8];
  const uint64_t mask = (uint64_t(1) << digit) - 1;
  for (int pass = 0, shift = 0; pass < passes; ++pass, shift += digit) {
    std::fill(count, count + (mask + 1), 0u);
    for (size_t i = 0; i < n; ++i) ++count[(keys[i] >> shift) & mask];
    uint32_t sum = 0;
    for (uint64_t d = 0; d <= mask; ++d) {
      uint32_t c = count[d];
      count[d] = sum;
      sum += c;
    }
    for (size_t i = 0; i < n; ++i) tmp[count[(keys[i] >> shift) & mask]++] = keys[i];
    std::swap(keys, tmp);
  }
  return keys;
}

void PhysicsScene::findNewPairs(int bits) {
  size_t k = 0;
  if (seen_.size() < proxies_.size()) seen_.resize(proxies_.size(), 0);
  uint32_t* seen = seen_.data();
  for (uint32_t id : changedList_) {
    if (!valid(id) || !(meta_[id].flags & kEnabled)) continue;
    const Meta p = meta_[id];
    const Aabb pw = p.wide;
    const uint64_t pr = rank_[id];
    // A solid proxy needs a trigger on the other side, and the layers must meet.
    const int layer = proxies_[id].layer;
    const uint64_t kinds = ((p.flags & kTrigger) ? SpatialHash::kAllKinds : 0xAAAAAAAAAAAAAAAAull) &  // odd: triggers
                           meetKinds_[layer >= 0 && layer < 32 ? static_cast<size_t>(layer) : 32u];
    if (++seenStamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0u);
      seenStamp_ = 1;
    }
    const uint32_t stamp = seenStamp_;
    seen[id] = stamp;
    // Every entry of the cells is looked at in full, with no branch on any of the tests: each key
    // is written and then counted or not. An entry in several of the cells counts once.
    grid_.visitCellsOf(id, kinds, [&](const uint64_t* items, size_t n) {
      if (keys_.size() < k + n) keys_.resize(std::max(k + n, 2 * keys_.size()));
      uint64_t* out = keys_.data();
      for (size_t i = 0; i < n; ++i) {
        const uint32_t other = SpatialHash::idOf(items[i]);
        const bool wanted = SpatialHash::wanted(items[i], kinds);
        const bool fresh = seen[other] != stamp;
        seen[other] = stamp;
        const Meta& q = meta_[other];
        const uint64_t qr = rank_[other];
        const uint8_t either = p.flags | q.flags;
        // Two changed proxies meet from both sides; the meeting from the lower serial is kept.
        const bool twice = changed_[other] & (qr < pr);
        const bool counts = wanted & fresh & !twice & ((q.flags & kEnabled) != 0) &
                            ((either & kTrigger) != 0) & ((either & kMoving) != 0) & (p.group != q.group) &
                            meet(pw, q.wide);
        out[k] = pr < qr ? (pr << bits) | qr : (qr << bits) | pr;
        k += counts;
      }
    });
  }
  if (keysTmp_.size() < k) keysTmp_.resize(keys_.size());
  newKeys_ = radixSort(keys_.data(), keysTmp_.data(), k, 2 * bits);
  newKeyCount_ = k;
}

void PhysicsScene::stepTriggers(std::vector<TriggerEvent>& out) {
  stepTriggers(scratchEvents_);
  out.assign(scratchEvents_.begin(), scratchEvents_.end());
}

void PhysicsScene::stepTriggers(EventList& out) {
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
  const uint64_t* keys = newKeys_;
  const size_t nj = newKeyCount_;
  const size_t most = candidateCount_ + nj;
  if (next_.size() < most) next_.resize(std::max(most, next_.size() * 2));
  Candidate* list = next_.data();
  size_t m = 0;
  auto addNew = [&](uint64_t key, uint32_t flags) {
    list[m++] = {order_[key >> bits], order_[key & low] | flags};
  };
  size_t j = 0;
  for (size_t i = 0; i < candidateCount_; ++i) {
    const Candidate c = candidates_[i];
    const uint32_t b = c.b();
    const bool dropped = changed_[c.a] || changed_[b];
    if (dropped && !(c.touching() && holds(c))) continue;
    if (j < nj) {
      const uint64_t key = (uint64_t(rank_[c.a]) << bits) | rank_[b];
      while (j < nj && keys[j] < key) addNew(keys[j++], 0);
      if (dropped && j < nj && keys[j] == key) {
        addNew(keys[j++], Candidate::kTouching);
        continue;
      }
    }
    list[m++] = {c.a, c.bits | (dropped ? Candidate::kGone : 0)};
  }
  while (j < nj) addNew(keys[j++], 0);
  const size_t listed = m;

  // The exact tests on their own, in a tight loop, so that many are under way at once.
  if (now_.size() < listed) now_.resize(std::max(listed, now_.size() * 2));
  uint8_t* now = now_.data();
  const Near* near = near_.data();
  const uint32_t* form = form_.data();
  for (size_t i = 0; i < listed; ++i) {
    const Candidate c = list[i];
    const uint32_t a = c.a, b = c.b(), fa = form[a], fb = form[b];
    if (c.bits & Candidate::kGone) {
      now[i] = 0;
    } else if (((fa | fb) & 1) | (fa & fb & 2)) {  // a box, or two capsules
      now[i] = inContactOther(a, b);
    } else {
      // The capsule side picked without a branch, which would be a toss-up.
      const uint32_t ci = b ^ ((a ^ b) & (fa | (fa >> 1)));
      now[i] = touches(near[ci], near[a ^ b ^ ci]);
    }
  }

  // The events, at most two a pair, written without a branch apiece: each slot is written and
  // then counted or not. The list closes up over the pairs that are over.
  out.size = 0;
  out.reserve(2 * listed + 3);
  TriggerEvent* ev = out.data.get();
  size_t n = 0;
  m = 0;
  for (size_t i = 0; i < listed; ++i) {
    const Candidate c = list[i];
    const uint32_t a = c.a, b = c.b();
    const uint32_t before = c.touching(), on = now[i];
    // Enter and Leave share a slot: one is said when the contact comes or goes, Stay after Enter.
    ev[n] = {on ? TriggerPhase::Enter : TriggerPhase::Leave, a, b};
    n += on ^ before;
    ev[n] = {TriggerPhase::Stay, a, b};
    n += on;
    list[m] = {a, b | (on ? Candidate::kTouching : 0)};
    m += !(c.bits & Candidate::kGone);
  }
  out.size = n;
  candidates_.swap(next_);
  candidateCount_ = m;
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
