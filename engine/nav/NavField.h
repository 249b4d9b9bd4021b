#pragma once
#include <cstdint>
#include <vector>

#include "engine/nav/NavGrid.h"

namespace sw {

// Travel cost from every cell of a NavGrid to one root cell (Dijkstra over the same 8-neighbour
// moves as the path search). Agents heading for the same place share one field and walk downhill.
class NavField {
 public:
  static constexpr uint32_t kUnreached = 0xffffffffu;
  // Cost units per cell: 5 straight, 7 diagonal.
  static constexpr uint32_t kUnitsPerCell = 5;

  void build(const NavGrid& grid, int rootCell);
  // The same, a bounded number of cells at a time: begin, then advance until complete. Costs
  // already settled are final, so a field part-way built is usable where it reaches.
  void begin(const NavGrid& grid, int rootCell);
  // Expands at most maxCells more cells; returns how many it expanded.
  size_t advance(size_t maxCells);
  bool complete() const { return complete_; }

  int root() const { return root_; }
  // The cell's cost is known (and final).
  bool reached(int cell) const { return cell >= 0 && cost_[cell] != kUnreached && cost_[cell] <= settled_; }
  uint32_t cost(int cell) const { return cost_[cell]; }
  // Cost to the root in metres (along grid moves, so a little above the straight-leg length).
  float metres(int cell) const { return static_cast<float>(cost_[cell]) / kUnitsPerCell * grid_->cellSize(); }
  // The neighbour one step downhill, or -1 at the root or off the field.
  int next(int cell) const;

 private:
  const NavGrid* grid_ = nullptr;
  int root_ = -1;
  std::vector<uint32_t> cost_;
  std::vector<int32_t> buckets_[8];
  // Progress of the build: the cost being walked, how far into its bucket, cells queued.
  uint32_t current_ = 0;
  size_t cursor_ = 0;
  size_t pending_ = 0;
  uint32_t settled_ = 0;
  bool complete_ = true;
};

}  // namespace sw
