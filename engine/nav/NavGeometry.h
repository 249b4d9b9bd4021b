#pragma once
#include <vector>

#include "engine/math/Vec2.h"

namespace sw {

// What a navigation grid is built from, all in the ground plane (x, z): walkable areas are
// rectangles turned about the up axis, obstacles are boxes or circles.
class NavGeometry {
 public:
  struct Area {
    Vec2 center;    // x, z
    Vec2 halfSize;  // along the area's own x and z axes
    float yaw = 0;  // degrees about +y
    float height = 0;
  };
  struct Obstacle {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfSize;     // boxes
    float yaw = 0;     // boxes, degrees about +y
    float radius = 0;  // circles
  };

  void addArea(Vec2 center, Vec2 size, float yaw = 0, float height = 0) {
    areas_.push_back({center, size * 0.5f, yaw, height});
  }
  void addBox(Vec2 center, Vec2 size, float yaw = 0) {
    Obstacle o;
    o.center = center;
    o.halfSize = size * 0.5f;
    o.yaw = yaw;
    obstacles_.push_back(o);
  }
  void addCircle(Vec2 center, float radius) {
    Obstacle o;
    o.kind = Obstacle::Kind::Circle;
    o.center = center;
    o.radius = radius;
    obstacles_.push_back(o);
  }

  const std::vector<Area>& areas() const { return areas_; }
  const std::vector<Obstacle>& obstacles() const { return obstacles_; }

 private:
  std::vector<Area> areas_;
  std::vector<Obstacle> obstacles_;
};

}  // namespace sw
