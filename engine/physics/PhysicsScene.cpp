#include "engine/physics/PhysicsScene.h"

#include <algorithm>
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
    live_.push_back(0);
  }
  proxies_[id] = p;
  proxies_[id].bounds = boundsOf(p.shape);
  live_[id] = 1;
  ++count_;
  if (p.enabled) grid_.insert(id, proxies_[id].bounds);
  return id;
}

void PhysicsScene::remove(uint32_t id) {
  if (!valid(id)) return;
  grid_.remove(id);
  dropContacts(id);
  live_[id] = 0;
  proxies_[id].user = nullptr;
  --count_;
  free_.push_back(id);
}

void PhysicsScene::clear() {
  grid_.clear();
  proxies_.clear();
  live_.clear();
  free_.clear();
  contacts_.clear();
  count_ = 0;
}

void PhysicsScene::setShape(uint32_t id, const Shape& s) {
  ColliderProxy& p = proxies_[id];
  p.shape = s;
  p.bounds = boundsOf(s);
  if (p.enabled) grid_.update(id, p.bounds);
}

void PhysicsScene::setTrigger(uint32_t id, bool t) {
  if (proxies_[id].isTrigger == t) return;
  proxies_[id].isTrigger = t;
  dropContacts(id);
}

void PhysicsScene::setMoving(uint32_t id, bool m) { proxies_[id].moving = m; }

void PhysicsScene::setGroup(uint32_t id, uint64_t g) { proxies_[id].group = g; }

void PhysicsScene::setEnabled(uint32_t id, bool e) {
  ColliderProxy& p = proxies_[id];
  if (p.enabled == e) return;
  p.enabled = e;
  if (e) {
    grid_.insert(id, p.bounds);
  } else {
    grid_.remove(id);
    dropContacts(id);
  }
}

void PhysicsScene::dropContacts(uint32_t id) {
  std::erase_if(contacts_, [id](const Contact& c) { return c.a == id || c.b == id; });
}

void PhysicsScene::sortBySerial(std::vector<uint32_t>& ids) const {
  std::sort(ids.begin(), ids.end(),
            [this](uint32_t a, uint32_t b) { return proxies_[a].serial < proxies_[b].serial; });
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

void PhysicsScene::stepTriggers(std::vector<TriggerEvent>& out) {
  out.clear();
  scratch_.clear();
  for (uint32_t id = 0; id < proxies_.size(); ++id) {
    if (!live_[id]) continue;
    const ColliderProxy& p = proxies_[id];
    if (!p.enabled || !p.moving) continue;
    grid_.query(p.bounds, [&](uint32_t other) {
      if (other == id) return;
      const ColliderProxy& q = proxies_[other];
      if (!q.enabled || !(p.isTrigger || q.isTrigger) || p.group == q.group) return;
      // Two moving proxies meet from both sides; keep the meeting from the lower serial.
      if (q.moving && q.serial < p.serial) return;
      if (!p.bounds.overlaps(q.bounds) || !overlaps(p.shape, q.shape)) return;
      if (p.serial < q.serial) {
        scratch_.push_back({p.serial, q.serial, id, other});
      } else {
        scratch_.push_back({q.serial, p.serial, other, id});
      }
    });
  }
  std::sort(scratch_.begin(), scratch_.end());
  size_t i = 0, j = 0;
  while (i < scratch_.size() || j < contacts_.size()) {
    if (j == contacts_.size() || (i < scratch_.size() && scratch_[i] < contacts_[j])) {
      out.push_back({TriggerPhase::Enter, scratch_[i].a, scratch_[i].b});
      out.push_back({TriggerPhase::Stay, scratch_[i].a, scratch_[i].b});
      ++i;
    } else if (i == scratch_.size() || contacts_[j] < scratch_[i]) {
      out.push_back({TriggerPhase::Leave, contacts_[j].a, contacts_[j].b});
      ++j;
    } else {
      out.push_back({TriggerPhase::Stay, scratch_[i].a, scratch_[i].b});
      ++i;
      ++j;
    }
  }
  contacts_.swap(scratch_);
}

}  // namespace sw
