#include "engine/physics/CapsuleMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Penetration.h"

namespace sw {

namespace {

void shift(Capsule& c, Vec3 d) {
  c.a += d;
  c.b += d;
}

float stepLengthOf(const Capsule& c) { return std::max(c.radius, 1e-3f); }

}  // namespace

Vec3 CapsuleMotion::resolve(const PhysicsScene& scene, Capsule& c, uint64_t ignoreGroup, LayerMask layers,
                            bool moving) {
  Vec3 total;
  std::vector<uint32_t> near;
  for (int it = 0; it < kPushIterations; ++it) {
    // Broadphase candidates only; the exact contact is decided by the penetration test below.
    near.clear();
    Aabb b = c.bounds();
    scene.grid().query(b, [&](uint32_t id) {
      const ColliderProxy& p = scene.proxy(id);
      if (p.enabled && !p.isTrigger && p.moving == moving && p.group != ignoreGroup && layers.contains(p.layer) &&
          p.bounds.overlaps(b))
        near.push_back(id);
    });
    std::sort(near.begin(), near.end(),
              [&](uint32_t x, uint32_t y) { return scene.proxy(x).serial < scene.proxy(y).serial; });
    bool pushed = false;
    for (uint32_t id : near) {
      Penetration pen;
      if (!capsulePenetration(c, scene.proxy(id).shape, pen)) continue;
      Vec3 push = pen.normal * (pen.depth + kSkin);
      shift(c, push);
      total += push;
      pushed = true;
    }
    if (!pushed) break;
  }
  return total;
}

void CapsuleMotion::walk(const PhysicsScene& scene, Capsule& c, Vec3 d, uint64_t ignoreGroup, LayerMask layers) {
  float len = d.magnitude();
  if (!(len > 0)) return;
  int steps = std::max(1, static_cast<int>(std::ceil(len / stepLengthOf(c))));
  Vec3 step = d / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    shift(c, step);
    resolve(scene, c, ignoreGroup, layers, false);
  }
}

Vec3 CapsuleMotion::move(const PhysicsScene& scene, const Capsule& start, Vec3 delta, uint64_t ignoreGroup,
                         LayerMask layers) {
  Capsule c = start;
  float len = delta.magnitude();
  if (len <= 0) return {};
  int steps = std::max(1, static_cast<int>(std::ceil(len / stepLengthOf(c))));
  Vec3 step = delta / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    walk(scene, c, step, ignoreGroup, layers);
    // Worked out on a copy, then walked: pushed by others as if it had walked that way itself.
    Capsule pushed = c;
    Vec3 push = resolve(scene, pushed, ignoreGroup, layers, true);
    walk(scene, c, push, ignoreGroup, layers);
  }
  return c.a - start.a;
}

}  // namespace sw
