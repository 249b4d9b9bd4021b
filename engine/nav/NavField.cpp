#include "engine/nav/NavField.h"

namespace sw {

namespace {
constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, 1, -1, -1};
}  // namespace

void NavField::build(const NavGrid& grid, int rootCell) {
  grid_ = &grid;
  root_ = rootCell;
  const int w = grid.width(), d = grid.depth();
  cost_.assign(grid.cellCount(), kUnreached);
  if (rootCell < 0 || !grid.walkable(rootCell)) return;
  const uint8_t* walk = grid.walkData();
  // Dial's queue: step costs are at most 7, so eight ring buckets hold every pending cost.
  for (auto& b : buckets_) b.clear();
  cost_[rootCell] = 0;
  buckets_[0].push_back(rootCell);
  size_t pending = 1;
  for (uint32_t c = 0; pending > 0; ++c) {
    auto& bucket = buckets_[c & 7];
    // Steps cost 5 or 7, so nothing walked from cost c lands back in bucket c & 7; entries whose
    // cost has since dropped are stale and skipped.
    for (size_t k = 0; k < bucket.size(); ++k) {
      const int cell = bucket[k];
      if (cost_[cell] != c) continue;
      const int cx = cell % w, cz = cell / w;
      bool open4[4];
      for (int j = 0; j < 8; ++j) {
        const int nx = cx + kDx[j], nz = cz + kDz[j];
        bool ok = nx >= 0 && nz >= 0 && nx < w && nz < d && walk[nz * w + nx];
        if (j < 4) open4[j] = ok;
        else ok = ok && open4[kDx[j] > 0 ? 0 : 1] && open4[kDz[j] > 0 ? 2 : 3];
        if (!ok) continue;
        const int ni = nz * w + nx;
        const uint32_t nc = c + (j < 4 ? 5 : 7);
        if (nc < cost_[ni]) {
          cost_[ni] = nc;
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
  const int w = grid_->width(), d = grid_->depth();
  const uint8_t* walk = grid_->walkData();
  const int cx = cell % w, cz = cell / w;
  int best = -1;
  uint32_t bestCost = cost_[cell];
  bool open4[4];
  for (int j = 0; j < 8; ++j) {
    const int nx = cx + kDx[j], nz = cz + kDz[j];
    bool ok = nx >= 0 && nz >= 0 && nx < w && nz < d && walk[nz * w + nx];
    if (j < 4) open4[j] = ok;
    else ok = ok && open4[kDx[j] > 0 ? 0 : 1] && open4[kDz[j] > 0 ? 2 : 3];
    if (!ok) continue;
    const int ni = nz * w + nx;
    if (cost_[ni] < bestCost) {
      bestCost = cost_[ni];
      best = ni;
    }
  }
  return best;
}

}  // namespace sw
