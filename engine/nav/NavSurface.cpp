/*
 * Turns tagged objects and marker components into a NavGeometry and hands it, with cell size,
 * agent radius and bounds, to the world's Navigation. Each rebuild starts from empty geometry, so
 * a second call replaces the first result instead of adding to it. Starting the component skips
 * the work if an agent or a query has already caused it.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/Navigation.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(NavSurface, Behaviour) { NavSurface::describe(t); }

void NavSurface::describe(TypeBuilder<NavSurface>& t) {
  t.field("min", &NavSurface::min_).range(-ranges::kExtent, ranges::kExtent);
  t.field("max", &NavSurface::max_).range(-ranges::kExtent, ranges::kExtent);
  t.field("cellSize", &NavSurface::cellSize_).range(0.01, 100);
  t.field("agentRadius", &NavSurface::agentRadius_).range(0, 100);
  t.field("areaTag", &NavSurface::areaTag_);
  t.field("obstacleTag", &NavSurface::obstacleTag_);
  t.method("Rebuild", &NavSurface::rebuild);
}

namespace {

// Turn about +y of a transform, in degrees, from where its forward points.
float yawOf(const Transform& t) {
  // With x as the first argument the angle runs from +z towards +x: forward (0, 0, 1) gives 0 and
  // (1, 0, 0) gives 90.
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// World z becomes y here, so every y of the bounds below is a z in the world.
Vec2 flat(Vec3 v) { return {v.x, v.z}; }

}  // namespace

void NavSurface::onStart() {
  if (!built_) rebuild();
}

void NavSurface::gather() {
  geometry_ = NavGeometry{};
  World& w = world();
  // Tagged objects first, then markers, each in the world's object order.
  std::vector<GameObject*> tagged;
  if (!areaTag_.empty()) w.findAllWithTag(areaTag_, tagged);
  for (auto* g : tagged) {
    if (g->getComponent<NavArea>()) continue;  // its marker says more
    const Transform& t = g->transform();
    geometry_.addArea(flat(t.position()), flat(t.lossyScale()), yawOf(t), t.position().y);
  }
  std::vector<NavArea*> areas;
  w.findAll(areas);
  for (auto* a : areas) {
    const Transform& t = a->transform();
    geometry_.addArea(flat(t.position()), flat(Vec3::scale(a->size, t.lossyScale())), yawOf(t),
                      t.position().y);
  }
  tagged.clear();
  if (!obstacleTag_.empty()) w.findAllWithTag(obstacleTag_, tagged);
  for (auto* g : tagged) {
    // The marker is gathered in the loop below; without this the object would be added twice.
    if (g->getComponent<NavObstacle>()) continue;
    const Transform& t = g->transform();
    geometry_.addBox(flat(t.position()), flat(t.lossyScale()), yawOf(t));
  }
  std::vector<NavObstacle*> obstacles;
  w.findAll(obstacles);
  for (auto* o : obstacles) {
    const Transform& t = o->transform();
    const Vec3 s = t.lossyScale();
    // A positive radius wins over size. A circle cannot stretch, so it takes the larger horizontal
    // scale: radius 1 under scale (2, 1, 3) gives 3.
    if (o->radius > 0) {
      geometry_.addCircle(flat(t.position()), o->radius * std::max(std::fabs(s.x), std::fabs(s.z)));
    } else {
      geometry_.addBox(flat(t.position()), flat(Vec3::scale(o->size, s)), yawOf(t));
    }
  }
}

void NavSurface::rebuild() {
  gather();
  NavGrid::Settings s;
  s.cellSize = cellSize_ > 0.01f ? cellSize_ : 0.5f;
  s.agentRadius = std::max(0.0f, agentRadius_);
  // Bounds that are equal or reversed on either axis are ignored as a pair.
  if (min_.x < max_.x && min_.y < max_.y) {
    s.min = min_;
    s.max = max_;
  } else if (!geometry_.areas().empty()) {
    // Bounds of every area's corners, snapped out to whole cells (so cell edges fall on round
    // coordinates) and a cell wider all round.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& a : geometry_.areas()) {
      const float r = a.yaw * kDeg2Rad, c = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
      // Half extents of the upright box round the turned area: halves of 2 by 1 at 90 degrees give
      // 1 by 2.
      const Vec2 e{a.halfSize.x * c + a.halfSize.y * sn, a.halfSize.x * sn + a.halfSize.y * c};
      lo = {std::min(lo.x, a.center.x - e.x), std::min(lo.y, a.center.y - e.y)};
      hi = {std::max(hi.x, a.center.x + e.x), std::max(hi.y, a.center.y + e.y)};
    }
    const float cs = s.cellSize;
    // With cells of 0.5, a low edge at 1.2 snaps to 1.0 and the margin moves it to 0.5.
    s.min = {std::floor(lo.x / cs) * cs - cs, std::floor(lo.y / cs) * cs - cs};
    s.max = {std::ceil(hi.x / cs) * cs + cs, std::ceil(hi.y / cs) * cs + cs};
  } else {
    s.min = {-0.5f, -0.5f};
    s.max = {0.5f, 0.5f};
  }
  world().system<Navigation>().buildGrid(geometry_, s);
  // Set even when no area was found, so that ensureGrid() does not gather the scene again on every
  // call.
  built_ = true;
}

}  // namespace sw
