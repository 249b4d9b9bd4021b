#include "engine/nav/NavField.h"

namespace sw {

void NavField::build(const NavGrid& grid, int rootCell) {
  grid_ = &grid;
  root_ = rootCell;
  const int n = grid.cellCount();
  cost_.assign(n, kUnreached);
  if (rootCell < 0 || !grid.walkable(rootCell)) return;
  const uint8_t* moves = grid.moveData();
  const int w = grid.width();
  int offset[8];
  for (int j = 0; j < 8; ++j) offset[j] = NavGrid::kMoveZ[j] * w + NavGrid::kMoveX[j];
  static constexpr uint32_t kStep[8] = {5, 5, 5, 5, 7, 7, 7, 7};
  // Dial's queue: steps cost 5 or 7, so eight ring buckets hold every pending cost and nothing
  // walked from cost c lands back in bucket c & 7. Entries whose cost has since dropped are stale.
  for (auto& b : buckets_) b.clear();
  cost_[rootCell] = 0;
  buckets_[0].push_back(rootCell);
  size_t pending = 1;
  uint32_t* cost = cost_.data();
  for (uint32_t c = 0; pending > 0; ++c) {
    auto& bucket = buckets_[c & 7];
    for (size_t k = 0; k < bucket.size(); ++k) {
      const int cell = bucket[k];
      if (cost[cell] != c) continue;
      const uint32_t m = moves[cell];
      for (int j = 0; j < 8; ++j) {
        // A forbidden move points back at the cell itself, which never improves.
        const bool allowed = (m >> j) & 1u;
        const int ni = allowed ? cell + offset[j] : cell;
        const uint32_t nc = c + kStep[j];
        if (nc < cost[ni]) {
          cost[ni] = nc;
          buckets_[nc & 7].push_back(ni);
          ++pending;
        }
      }
    }
    pending -= bucket.size();
    bucket.clear();
  }
}

float NavField::metres(int cell) const {
  return static_cast<float>(cost_[cell]) / kUnitsPerCell * grid_->cellSize();
}

int NavField::next(int cell) const {
  if (!reached(cell) || cell == root_) return -1;
  const int w = grid_->width();
  const uint32_t m = grid_->moves(cell);
  int best = -1;
  uint32_t bestCost = cost_[cell];
  for (int j = 0; j < 8; ++j) {
    if (!((m >> j) & 1u)) continue;
    const int ni = cell + NavGrid::kMoveZ[j] * w + NavGrid::kMoveX[j];
    if (cost_[ni] < bestCost) {
      bestCost = cost_[ni];
      best = ni;
    }
  }
  return best;
}

}  // namespace sw
