#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavGrid.h"

namespace sw {

// Shortest paths on a NavGrid: A* over the 8 neighbours of a cell (a diagonal step needs both
// side cells open), searched by jump points, then string pulling so the path is the fewest straight legs the
// ground allows. Keeps its search buffers between queries; one instance per thread.
class NavPathfinder {
 public:
  explicit NavPathfinder(const NavGrid& grid) : grid_(grid) {}

  // Corners from `start` to the walkable point nearest `goal`, both included. False (and an empty
  // path) when the goal cannot be reached. A start off the walkable cells begins at the nearest
  // walkable cell.
  bool findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners);
  // Same, to a goal already known to be walkable.
  bool findPathToWalkable(Vec3 start, Vec3 goal, std::vector<Vec3>& corners);

  // Replaces a chain of points whose consecutive legs are all walkable with the fewest corners
  // that keep every leg in line of sight.
  static void stringPull(const NavGrid& grid, const std::vector<Vec3>& points, std::vector<Vec3>& out);

  // Works out the jump tables for the grid as it now is; searches do it when the grid changed.
  void prepare();

  int lastExpanded() const { return expanded_; }
  // Grid cost of the last search's cell path, in the units of NavField (5 a straight step); 0 when
  // the goal was in sight and no search ran.
  uint32_t lastCost() const { return lastCost_; }

 private:
  bool search(int startCell, int goalCell);
  int successor(int cell, int move) const;

  const NavGrid& grid_;
  // One record per cell, so a search meets one cache line per cell it touches.
  struct Node {
    uint32_t g;
    int32_t parent;
    uint32_t seen;    // search stamp: g and parent are valid
    uint32_t closed;  // search stamp: expanded
  };
  std::vector<Node> nodes_;
  uint32_t stamp_ = 0;
  struct Open {
    uint32_t f, h;
    int32_t cell;
  };
  std::vector<Open> open_;
  std::vector<int> cells_;
  std::vector<Vec3> raw_;
  int expanded_ = 0;
  int goal_ = -1;
  uint32_t lastCost_ = 0;
  // Per move and cell: steps to the next jump point (> 0), or minus the open steps before a blocked cell.
  std::vector<int16_t> jumps_;
  uint32_t preparedVersion_ = 0;
};

}  // namespace sw
