#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavGeometry.h"

namespace sw {

// The walkable ground as square cells in x-z. A cell is walkable when an agent of the build radius
// standing at its centre is wholly on a walkable area and clear of every obstacle, so agent
// centres only ever need to stay inside walkable cells.
class NavGrid {
 public:
  struct Settings {
    Vec2 min{-50, -50};
    Vec2 max{50, 50};
    float cellSize = 0.5f;
    float agentRadius = 0.5f;
  };

  // Bounds on the work of a build, whatever the level data says.
  static constexpr int kMaxCells = 1 << 22;
  static constexpr int kMaxReach = 32;  // agent radius, in cells

  NavGrid() = default;
  void build(const NavGeometry& geometry, const Settings& settings);
  // Back to no walkable ground at all.
  void clear();

  bool built() const { return width_ > 0; }
  // Changes with every build, so users can tell their derived data is stale.
  uint32_t version() const { return version_; }
  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cs_; }
  const Settings& settings() const { return settings_; }
  int cellCount() const { return width_ * depth_; }

  int index(int cx, int cz) const { return cz * width_ + cx; }
  int cellX(int i) const { return i % width_; }
  int cellZ(int i) const { return i / width_; }
  bool inside(int cx, int cz) const { return cx >= 0 && cz >= 0 && cx < width_ && cz < depth_; }
  bool walkable(int cx, int cz) const { return inside(cx, cz) && walk_[index(cx, cz)] != 0; }
  bool walkable(int i) const { return walk_[i] != 0; }
  const uint8_t* walkData() const { return walk_.data(); }

  // The eight moves between neighbouring cells: four straight, then four diagonal. A diagonal move
  // needs both cells beside it open (no cutting corners).
  static constexpr int kMoveX[8] = {1, -1, 0, 0, 1, -1, 1, -1};
  static constexpr int kMoveZ[8] = {0, 0, 1, -1, 1, 1, -1, -1};
  // Bit k set when move k is allowed from the cell.
  uint8_t moves(int i) const { return moves_[i]; }
  const uint8_t* moveData() const { return moves_.data(); }

  // Cell holding a ground point (clamped to the grid). Truncation stands in for the floor, which
  // costs far more: the two differ only below 0, where the clamp makes both 0.
  int cellAt(float x, float z) const {
    const int cx = static_cast<int>((x - settings_.min.x) * inv_);
    const int cz = static_cast<int>((z - settings_.min.y) * inv_);
    return index(std::clamp(cx, 0, width_ - 1), std::clamp(cz, 0, depth_ - 1));
  }
  int cellAt(Vec3 p) const { return cellAt(p.x, p.z); }
  bool walkableAt(Vec3 p) const { return walkableCell(p.x, p.z) >= 0; }
  // The walkable cell holding a ground point, or -1 when it is not on walkable ground.
  int walkableCell(float x, float z) const {
    const float fx = (x - settings_.min.x) * inv_, fz = (z - settings_.min.y) * inv_;
    // Also none before a build, when the grid has no cells.
    if (!(fx >= 0 && fz >= 0 && fx < width_ && fz < depth_)) return -1;
    const int i = index(static_cast<int>(fx), static_cast<int>(fz));
    return walk_[i] ? i : -1;
  }
  Vec3 cellCenter(int i) const;
  float heightOf(int i) const { return height_[i]; }

  // Nearest walkable cell to a point (by distance to the cell's square), or -1 when none is.
  int nearestWalkableCell(Vec3 p) const;
  // Nearest point of the walkable ground, at the ground's height; false when nothing is walkable.
  bool nearestWalkablePoint(Vec3 p, Vec3& out) const;
  // True when the straight ground segment a-b crosses only walkable cells (touching a corner
  // needs both cells beside it).
  bool lineOfSight(Vec3 a, Vec3 b) const;

 private:
  Settings settings_;
  int width_ = 0, depth_ = 0;
  float cs_ = 0.5f;
  float inv_ = 2.0f;  // cells per metre: every point-to-cell mapping multiplies by it
  std::vector<uint8_t> walk_;
  std::vector<float> height_;
  std::vector<uint8_t> moves_;
  uint32_t version_ = 0;
};

}  // namespace sw
