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

// Most steps one move takes: a move longer than this many radii (or not finite) is cut short, so
// that no speed in the data can stall a frame.
constexpr int kMaxSteps = 1024;

// Steps of at most the radius that `d` needs, and `d` cut to what they cover.
int stepsFor(const Capsule& c, Vec3& d) {
  const float len = d.magnitude();
  if (!(len > 0)) {
    d = {};
    return 0;
  }
  const float most = stepLengthOf(c) * kMaxSteps;
  if (!(len <= most)) d = std::isfinite(len) ? d * (most / len) : Vec3{};
  const float n = std::ceil(d.magnitude() / stepLengthOf(c));
  return std::clamp(static_cast<int>(std::min(n, float(kMaxSteps))), 1, kMaxSteps);
}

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
  const int steps = stepsFor(c, d);
  if (steps == 0) return;
  Vec3 step = d / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    shift(c, step);
    resolve(scene, c, ignoreGroup, layers, false);
  }
}

Vec3 CapsuleMotion::move(const PhysicsScene& scene, const Capsule& start, Vec3 delta, uint64_t ignoreGroup,
                         LayerMask layers) {
  Capsule c = start;
  const int steps = stepsFor(c, delta);
  if (steps == 0) return {};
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
