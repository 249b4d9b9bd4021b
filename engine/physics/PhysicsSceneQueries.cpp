// The overlap and ray queries of the physics scene.
#include <algorithm>
#include <cmath>

#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RayTests.h"

namespace sw {

// Replaces the mask of this layer alone, so the other layer's mask needs its own call. Each layer
// l sets the two bits 2l and 2l + 1, solid and trigger: layers 0 and 2 give 3 + 48 = 51. A layer
// out of range is ignored, which leaves the last slot of meetKinds_ at all kinds.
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
  // Shifting by one turns every solid bit into the trigger bit of the same layer: layer 3 gives
  // bit 6, and bit 7 as well when triggers are seen.
  return queriesHitTriggers ? solid | (solid << 1) : solid;
}

void PhysicsScene::sortBySerial(std::vector<uint32_t>& ids) const {
  std::sort(ids.begin(), ids.end(),
            [this](uint32_t a, uint32_t b) { return records_[a].proxy.serial < records_[b].proxy.serial; });
}

void PhysicsScene::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                 std::vector<uint32_t>& out) const {
  overlapShape(Sphere{center, radius}, layers, out);
}

void PhysicsScene::overlapShape(const Shape& s, LayerMask layers, std::vector<uint32_t>& out) const {
  out.clear();
  Aabb b = boundsOf(s);
  grid_.query(b, queryKinds(layers), [&](uint32_t id) {
    // The grid may hold widened bounds, so its candidates are tested again, cheapest test first:
    // flags, then the proxy's own bounds, then the exact shapes.
    const ColliderProxy& p = records_[id].proxy;
    if (seenByQueries(p, layers) && p.bounds.overlaps(b) && overlaps(s, p.shape)) out.push_back(id);
  });
  sortBySerial(out);
}

bool PhysicsScene::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                           RaycastResult& out) const {
  Vec3 dir = direction.normalized();
  // Written as a negation so that a NaN distance is turned down too.
  if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  uint64_t bestSerial = 0;
  float best = maxDistance;
  // A zero component gives an infinite inverse, which the slab test below copes with.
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
    // Strictly greater, so that a box reached at exactly `best` still gets the exact test and can
    // win a tie.
    if (t0 > t1) return reach;
    ShapeRayHit h;
    if (!rayShape(origin, dir, best, p.shape, h)) return reach;
    // rayShape accepts a hit at exactly `best`, so equal distances do arrive here, and the serial
    // makes the answer independent of the order in which the cells are walked.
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

}  // namespace sw
