/*
 * Compares how far each tower's trigger volumes stretch with the radius the tower searches. check
 * measures enabled triggers on the tower's own object, using reachFrom for the distance, and adds
 * a line for each that goes beyond TowerRadius.
 */
#include "platform/headless/TowerVolumeCheck.h"

#include <algorithm>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/towers/TowersDefault.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {

// The farthest point of the shape from p.
float reachFrom(Vec3 p, const Shape& shape) {
  if (auto* s = std::get_if<Sphere>(&shape)) return (s->center - p).magnitude() + s->radius;
  // A capsule's farthest point lies one radius beyond the farther of its two end centres.
  if (auto* c = std::get_if<Capsule>(&shape))
    return std::max((c->a - p).magnitude(), (c->b - p).magnitude()) + c->radius;
  const auto& b = std::get<OrientedBox>(shape);
  float most = 0;
  // The farthest point of a box is a corner. The three bits of corner choose the signs: 5 is
  // binary 101, giving +x, -y, +z.
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 h = b.halfExtents;
    Vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
    most = std::max(most, (b.toWorld(local) - p).magnitude());
  }
  return most;
}

std::string number(float v) {
  std::ostringstream s;
  s.precision(4);
  s << v;
  return s.str();
}

void check(const GameObject& g, const std::string& where, std::vector<std::string>& out) {
  const auto* tower = g.getComponent<TowersDefault>();
  if (!tower) return;
  // Trigger reports reach the behaviours of the volume's own object only.
  const Vec3 at = g.transform().position();
  for (const auto& e : g.components()) {
    if (!e.type->isA(Collider::staticType())) continue;
    const auto& c = static_cast<const Collider&>(*e.behaviour);
    if (!c.isTrigger || !c.enabled()) continue;
    // Measured from the tower's position, not the collider's centre, so an offset volume reaches
    // farther than its own size.
    const float reach = reachFrom(at, c.worldShape());
    // The slack absorbs float rounding: with a radius of 10, a reach up to about 10.0011 passes.
    if (reach > tower->TowerRadius * 1.0001f + 1e-4f)
      out.push_back(where + ", object " + BuiltTrees::path(g) + ": its trigger volume reaches " + number(reach) +
                    " from the tower, beyond its TowerRadius of " + number(tower->TowerRadius) +
                    ": what enters there is not found");
  }
}

}  // namespace

std::vector<std::string> TowerVolumeCheck::warnings(Content& content) {
  std::vector<std::string> out;
  // Built only: no behaviour step runs, so the values are the data's own.
  BuiltTrees::forEach(content, [&](const GameObject& g, const std::string& where) { check(g, where, out); });
  return out;
}

}  // namespace sw
