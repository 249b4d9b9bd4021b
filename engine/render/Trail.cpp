/*
 * Registers the trail's settings and, once a frame, drops points that are too old, records the
 * object's place and trims the list to its limit.
 */
#include "engine/render/Trail.h"

#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Trail, Behaviour) {
  t.field("lifetime", &Trail::lifetime).range(0, ranges::kDuration);
  t.field("maxPoints", &Trail::maxPoints).range(0, ranges::kCount);
  t.field("minDistance", &Trail::minDistance).range(0, ranges::kExtent);
  t.field("width", &Trail::width).range(0, ranges::kExtent);
  t.field("color", &Trail::color);
}

void Trail::onLateUpdate() {
  double now = world().time();
  // Times rise from front to back, so the scan can stop at the first point still young enough.
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].time > lifetime) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  Vec3 here = transform().position();
  // Distance counts from the last recorded place, so slow movement adds up: at 0.04 a frame and a
  // minDistance of 0.1, the third frame adds a point.
  if (points_.empty() || Vec3::distance(points_.back().position, here) >= minDistance)
    points_.push_back({here, now});
  else
    points_.back().time = now;  // still here: the head stays fresh
  // A maxPoints of 0 means no limit.
  if (maxPoints > 0 && points_.size() > static_cast<size_t>(maxPoints))
    points_.erase(points_.begin(), points_.end() - maxPoints);
}

}  // namespace sw
