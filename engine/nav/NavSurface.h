#pragma once
#include <string>
#include <utility>

#include "engine/math/Vec2.h"
#include "engine/nav/NavGeometry.h"
#include "engine/scene/Behaviour.h"

namespace sw {

template <class C>
class TypeBuilder;

// The scene's walkable ground, placed once. Before the first frame (or when an agent first needs
// it) it gathers, from the active objects of the scene, walkable areas (objects tagged
// `areaTag` and NavArea markers) and obstacles (objects tagged `obstacleTag` and NavObstacle
// markers), and has the world's Navigation build its grid from them. The scene data names both
// tags; a tag left empty picks no objects. Bounds left equal take the areas' extent.
class NavSurface : public Behaviour {
  SW_TYPE(NavSurface)

 public:
  static void describe(TypeBuilder<NavSurface>& t);

  Vec2 boundsMin() const { return min_; }
  Vec2 boundsMax() const { return max_; }
  void setBounds(Vec2 min, Vec2 max) {
    min_ = min;
    max_ = max;
  }
  float cellSize() const { return cellSize_; }
  void setCellSize(float s) { cellSize_ = s; }
  float agentRadius() const { return agentRadius_; }
  void setAgentRadius(float r) { agentRadius_ = r; }
  const std::string& areaTag() const { return areaTag_; }
  void setAreaTag(std::string tag) { areaTag_ = std::move(tag); }
  const std::string& obstacleTag() const { return obstacleTag_; }
  void setObstacleTag(std::string tag) { obstacleTag_ = std::move(tag); }

  // Gathers the scene again and rebuilds the grid (after obstacles moved, say).
  void rebuild();
  bool built() const { return built_; }
  // What the last build was made from.
  const NavGeometry& geometry() const { return geometry_; }

 protected:
  void onStart() override;

 private:
  void gather();

  Vec2 min_, max_;
  float cellSize_ = 0.5f;
  float agentRadius_ = 0.5f;
  std::string areaTag_;
  std::string obstacleTag_;
  NavGeometry geometry_;
  bool built_ = false;
};

}  // namespace sw
