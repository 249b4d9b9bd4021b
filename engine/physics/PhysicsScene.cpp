#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/Overlap.h"
#include "engine/physics/RayTests.h"

namespace sw {

uint32_t PhysicsScene::add(const ColliderProxy& p) {
  uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<uint32_t>(proxies_.size());
    proxies_.emplace_back();
    hot_.emplace_back();
    live_.push_back(0);
    era_.push_back(0);
  }
  ColliderProxy& q = proxies_[id];
  q = p;
  q.bounds = boundsOf(p.shape);
  live_[id] = 1;
  ++era_[id];
  Hot& h = hot_[id];
  h.bounds = q.bounds;
  h.group = q.group;
  h.kind = static_cast<uint8_t>(q.shape.index());
  h.flags = (q.enabled ? kEnabled : 0) | (q.isTrigger ? kTrigger : 0) | (q.moving ? kMoving : 0);
  auto at = std::lower_bound(order_.begin(), order_.end(), q.serial,
                             [this](uint32_t o, uint64_t s) { return proxies_[o].serial < s; });
  order_.insert(at, id);
  ranksStale_ = true;
  ++count_;
  if (q.enabled) grid_.insert(id, q.bounds);
  return id;
}

void PhysicsScene::remove(uint32_t id) {
  if (!valid(id)) return;
  grid_.remove(id);
  uint64_t serial = proxies_[id].serial;
  auto at = std::lower_bound(order_.begin(), order_.end(), serial,
                             [this](uint32_t o, uint64_t s) { return proxies_[o].serial < s; });
  while (at != order_.end() && *at != id) ++at;
  if (at != order_.end()) order_.erase(at);
  ranksStale_ = true;
  ++era_[id];
  live_[id] = 0;
  hot_[id].flags = 0;
  proxies_[id].user = nullptr;
  --count_;
  free_.push_back(id);
}

void PhysicsScene::clear() {
  grid_.clear();
  proxies_.clear();
  hot_.clear();
  live_.clear();
  era_.clear();
  free_.clear();
  order_.clear();
  contacts_.clear();
  count_ = 0;
}

void PhysicsScene::setShape(uint32_t id, const Shape& s) {
  ColliderProxy& p = proxies_[id];
  p.shape = s;
  p.bounds = boundsOf(s);
  hot_[id].bounds = p.bounds;
  hot_[id].kind = static_cast<uint8_t>(s.index());
  if (p.enabled) grid_.update(id, p.bounds);
}

void PhysicsScene::setTrigger(uint32_t id, bool t) {
  if (proxies_[id].isTrigger == t) return;
  proxies_[id].isTrigger = t;
  setFlag(id, kTrigger, t);
  ++era_[id];
}

void PhysicsScene::setMoving(uint32_t id, bool m) {
  proxies_[id].moving = m;
  setFlag(id, kMoving, m);
}

void PhysicsScene::setGroup(uint32_t id, uint64_t g) {
  proxies_[id].group = g;
  hot_[id].group = g;
}

void PhysicsScene::setEnabled(uint32_t id, bool e) {
  ColliderProxy& p = proxies_[id];
  if (p.enabled == e) return;
  p.enabled = e;
  setFlag(id, kEnabled, e);
  if (e) {
    grid_.insert(id, p.bounds);
  } else {
    grid_.remove(id);
    ++era_[id];
  }
}

std::vector<PhysicsScene::Contact> PhysicsScene::contacts() const {
  std::vector<Contact> out;
  for (const Tracked& c : contacts_)
    if (holds(c)) out.push_back({c.sa, c.sb, c.a, c.b});
  return out;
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

void PhysicsScene::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                 std::vector<uint32_t>& out) const {
  out.clear();
  Sphere s{center, radius};
  grid_.query(s.bounds(), [&](uint32_t id) {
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
  grid_.query(b, [&](uint32_t id) {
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
  grid_.walkRay(origin, dir, maxDistance, [&](uint32_t id) -> float {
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
  for (uint32_t i = 0; i < order_.size(); ++i) hot_[order_[i]].rank = i;
  ranksStale_ = false;
}

bool PhysicsScene::touching(uint32_t a, uint32_t b) const {
  // The crowd's usual pairs, spheres against spheres and capsules, without the double dispatch.
  const Shape& x = proxies_[a].shape;
  const Shape& y = proxies_[b].shape;
  switch (hot_[a].kind * 3 + hot_[b].kind) {
    case 0:
      return overlapSphereSphere(*std::get_if<Sphere>(&x), *std::get_if<Sphere>(&y));
    case 2:
      return overlapSphereCapsule(*std::get_if<Sphere>(&x), *std::get_if<Capsule>(&y));
    case 6:
      return overlapSphereCapsule(*std::get_if<Sphere>(&y), *std::get_if<Capsule>(&x));
    default:
      return overlaps(x, y);
  }
}

// Least significant digit first, a counting pass per digit of up to 11 bits.
void PhysicsScene::radixSort(std::vector<uint64_t>& keys, std::vector<uint64_t>& tmp, int bits) {
  if (keys.size() < 64) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  int passes = std::max(1, (bits + 10) / 11);
  int digit = (bits + passes - 1) / passes;
  uint32_t count[1u << 11];
  const uint64_t mask = (uint64_t(1) << digit) - 1;
  tmp.resize(keys.size());
  for (int pass = 0, shift = 0; pass < passes; ++pass, shift += digit) {
    std::fill(count, count + (mask + 1), 0u);
    for (uint64_t k : keys) ++count[(k >> shift) & mask];
    uint32_t sum = 0;
    for (uint64_t d = 0; d <= mask; ++d) {
      uint32_t c = count[d];
      count[d] = sum;
      sum += c;
    }
    for (uint64_t k : keys) tmp[count[(k >> shift) & mask]++] = k;
    keys.swap(tmp);
  }
}

void PhysicsScene::stepTriggers(std::vector<TriggerEvent>& out) {
  out.clear();
  rankBySerial();
  // Each pair found becomes one key, (lower rank, higher rank): sorting the keys puts the pairs
  // in serial order.
  const int bits = std::max(1, static_cast<int>(std::bit_width(order_.size())));
  const uint64_t low = (uint64_t(1) << bits) - 1;
  keys_.clear();
  for (uint32_t id = 0; id < hot_.size(); ++id) {
    const Hot& p = hot_[id];
    if ((p.flags & (kEnabled | kMoving)) != (kEnabled | kMoving)) continue;
    grid_.visitNear(id, [&](uint32_t other) {
      const Hot& q = hot_[other];
      if (!(q.flags & kEnabled) || !((p.flags | q.flags) & kTrigger) || p.group == q.group) return;
      // Two moving proxies meet from both sides; keep the meeting from the lower serial.
      if ((q.flags & kMoving) && q.rank < p.rank) return;
      if (!p.bounds.overlaps(q.bounds) || !touching(id, other)) return;
      keys_.push_back(p.rank < q.rank ? (uint64_t(p.rank) << bits) | q.rank
                                      : (uint64_t(q.rank) << bits) | p.rank);
    });
  }
  radixSort(keys_, keysTmp_, 2 * bits);
  found_.clear();
  for (uint64_t k : keys_) {
    uint32_t a = order_[k >> bits], b = order_[k & low];
    found_.push_back({proxies_[a].serial, proxies_[b].serial, a, b, era_[a], era_[b]});
  }
  auto before = [](const Tracked& x, const Tracked& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; };
  size_t i = 0, j = 0;
  const size_t ni = found_.size(), nj = contacts_.size();
  for (;;) {
    while (j < nj && !holds(contacts_[j])) ++j;  // ended silently since the last step
    if (i == ni && j == nj) break;
    if (j == nj || (i < ni && before(found_[i], contacts_[j]))) {
      out.push_back({TriggerPhase::Enter, found_[i].a, found_[i].b});
      out.push_back({TriggerPhase::Stay, found_[i].a, found_[i].b});
      ++i;
    } else if (i == ni || before(contacts_[j], found_[i])) {
      out.push_back({TriggerPhase::Leave, contacts_[j].a, contacts_[j].b});
      ++j;
    } else {
      out.push_back({TriggerPhase::Stay, found_[i].a, found_[i].b});
      ++i;
      ++j;
    }
  }
  contacts_.swap(found_);
}

}  // namespace sw
