#include "engine/nav/NavField.h"

namespace sw {

void NavField::build(const NavGrid& grid, int rootCell) {
  begin(grid, rootCell);
  advance(static_cast<size_t>(-1));
}

void NavField::begin(const NavGrid& grid, int rootCell) {
  grid_ = &grid;
  root_ = rootCell;
  cost_.assign(grid.cellCount(), kUnreached);
  for (auto& b : buckets_) b.clear();
  current_ = 0;
  cursor_ = 0;
  pending_ = 0;
  settled_ = 0;
  complete_ = true;
  if (rootCell < 0 || !grid.walkable(rootCell)) return;
  cost_[rootCell] = 0;
  buckets_[0].push_back(rootCell);
  pending_ = 1;
  complete_ = false;
}

size_t NavField::advance(size_t maxCells) {
  if (complete_) return 0;
  const uint8_t* moves = grid_->moveData();
  const int w = grid_->width();
  int offset[8];
  for (int j = 0; j < 8; ++j) offset[j] = NavGrid::kMoveZ[j] * w + NavGrid::kMoveX[j];
  static constexpr uint32_t kStep[8] = {5, 5, 5, 5, 7, 7, 7, 7};
  // Dial's queue: steps cost 5 or 7, so eight ring buckets hold every pending cost and nothing
  // walked from cost c lands back in bucket c & 7. Entries whose cost has since dropped are stale.
  uint32_t* cost = cost_.data();
  size_t done = 0;
  while (pending_ > 0) {
    const uint32_t c = current_;
    auto& bucket = buckets_[c & 7];
    // Everything at cost c or below is final once the walk has reached cost c.
    settled_ = c;
    for (; cursor_ < bucket.size(); ++cursor_) {
      if (done >= maxCells) return done;
      const int cell = bucket[cursor_];
      if (cost[cell] != c) continue;
      ++done;
      const uint32_t m = moves[cell];
      for (int j = 0; j < 8; ++j) {
        // A forbidden move points back at the cell itself, which never improves.
        const bool allowed = (m >> j) & 1u;
        const int ni = allowed ? cell + offset[j] : cell;
        const uint32_t nc = c + kStep[j];
        if (nc < cost[ni]) {
          cost[ni] = nc;
          buckets_[nc & 7].push_back(ni);
          ++pending_;
        }
      }
    }
    pending_ -= bucket.size();
    bucket.clear();
    cursor_ = 0;
    ++current_;
  }
  settled_ = kUnreached - 1;
  complete_ = true;
  return done;
}

int NavField::next(int cell) const {
  // Every cell downhill of a reached cell is reached too.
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
