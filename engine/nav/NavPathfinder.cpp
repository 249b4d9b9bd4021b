#include "engine/nav/NavPathfinder.h"

#include <algorithm>
#include <cstdlib>

namespace sw {

namespace {

// Step costs in fifths of a cell: 5 straight, 7 diagonal.
constexpr uint32_t kStraight = 5, kDiagonal = 7;

uint32_t octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  return kStraight * static_cast<uint32_t>(std::max(dx, dz)) + (kDiagonal - kStraight) * std::min(dx, dz);
}

// Heap order: lowest f, then lowest h (closest to the goal), then lowest cell index.
constexpr auto worse = [](const auto& a, const auto& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.h != b.h) return a.h > b.h;
  return a.cell > b.cell;
};

}  // namespace

static int moveIndex(int dx, int dz) {
  // Indexed by (dz + 1) * 3 + dx + 1; -1 for no move.
  static constexpr int kIndex[9] = {7, 3, 6, 1, -1, 0, 5, 2, 4};
  return kIndex[(dz + 1) * 3 + dx + 1];
}

static int sign(int v) { return (v > 0) - (v < 0); }

void NavPathfinder::prepare() {
  if (preparedVersion_ == grid_.version() && !jumps_.empty()) return;
  preparedVersion_ = grid_.version();
  const int w = grid_.width(), d = grid_.depth(), n = w * d;
  jumps_.assign(static_cast<size_t>(8) * n, 0);
  auto open = [&](int x, int z) { return grid_.walkable(x, z); };
  // A cell entered by a straight move has a forced neighbour when a side cell is open but the
  // cell behind that side cell is not: only through here is it reached the shortest way.
  auto forced = [&](int x, int z, int dx, int dz) {
    if (dx != 0) return (open(x, z + 1) && !open(x - dx, z + 1)) || (open(x, z - 1) && !open(x - dx, z - 1));
    return (open(x + 1, z) && !open(x + 1, z - dz)) || (open(x - 1, z) && !open(x - 1, z - dz));
  };
  auto extend = [](int16_t next) { return static_cast<int16_t>(next > 0 ? next + 1 : next - 1); };
  // Every cell is worked out after the cell one move ahead of it, so walk against the move.
  for (int k = 0; k < 8; ++k) {
    const int dx = NavGrid::kMoveX[k], dz = NavGrid::kMoveZ[k];
    // Laid out cell by cell, the eight moves of a cell share a cache line.
    int16_t* out = jumps_.data() + k;
    const int16_t* alongX = jumps_.data() + std::max(moveIndex(dx, 0), 0);
    const int16_t* alongZ = jumps_.data() + std::max(moveIndex(0, dz), 0);
    for (int zi = 0; zi < d; ++zi) {
      const int z = dz > 0 ? d - 1 - zi : zi;
      for (int xi = 0; xi < w; ++xi) {
        const int x = dx > 0 ? w - 1 - xi : xi;
        const int i = z * w + x;
        if (!open(x, z)) continue;
        const int nx = x + dx, nz = z + dz;
        if (!((grid_.moves(i) >> k) & 1u)) continue;  // blocked right ahead: 0 steps
        const int ni = nz * w + nx;
        bool jumpPoint;
        if (dx != 0 && dz != 0)
          jumpPoint = alongX[ni * 8] > 0 || alongZ[ni * 8] > 0;
        else
          jumpPoint = forced(nx, nz, dx, dz);
        out[i * 8] = jumpPoint ? int16_t(1) : extend(out[ni * 8]);
      }
    }
  }
}

int NavPathfinder::successor(int cell, int k) const {
  const int w = grid_.width();
  const int dist = jumps_[static_cast<size_t>(cell) * 8 + k];
  const int reach = dist > 0 ? dist : -dist;
  const int cx = cell % w, cz = cell / w, gx = goal_ % w, gz = goal_ / w;
  const int dx = NavGrid::kMoveX[k], dz = NavGrid::kMoveZ[k];
  if (dx == 0 || dz == 0) {
    // The goal on this run, no further than it goes, ends the jump.
    const int steps = dx != 0 ? (gz == cz && sign(gx - cx) == dx ? std::abs(gx - cx) : 0)
                              : (gx == cx && sign(gz - cz) == dz ? std::abs(gz - cz) : 0);
    if (steps > 0 && steps <= reach) return goal_;
  } else if (sign(gx - cx) == dx && sign(gz - cz) == dz) {
    // Goal ahead in this quadrant: stop where the run meets the goal's row or column, from where
    // a straight run may reach it.
    const int m = std::min(std::abs(gx - cx), std::abs(gz - cz));
    if (m <= reach) return cell + m * (dz * w + dx);
  }
  return dist > 0 ? cell + dist * (dz * w + dx) : -1;
}

bool NavPathfinder::search(int startCell, int goalCell) {
  const int n = grid_.cellCount();
  if (static_cast<int>(nodes_.size()) != n) {
    nodes_.assign(n, Node{0, -1, 0, 0});
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    std::fill(nodes_.begin(), nodes_.end(), Node{0, -1, 0, 0});
    stamp_ = 1;
  }
  prepare();
  goal_ = goalCell;
  const int w = grid_.width();
  const int gx = grid_.cellX(goalCell), gz = grid_.cellZ(goalCell);
  open_.clear();
  expanded_ = 0;
  nodes_[startCell].g = 0;
  nodes_[startCell].parent = -1;
  nodes_[startCell].seen = stamp_;
  uint32_t h0 = octile(grid_.cellX(startCell) - gx, grid_.cellZ(startCell) - gz);
  open_.push_back({h0, h0, startCell});
  // Jump point search: the same optimal paths as A* over the 8 moves, but only cells where the
  // way can bend enter the open list; runs between them come from the table made in prepare().
  int dirs[8];
  auto open = [&](int x, int z) { return grid_.walkable(x, z); };
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), worse);
    Open cur = open_.back();
    open_.pop_back();
    const int c = cur.cell;
    if (nodes_[c].closed == stamp_) continue;
    nodes_[c].closed = stamp_;
    ++expanded_;
    if (c == goalCell) return true;
    const int cx = c % w, cz = c / w;
    // Moves worth trying from here, pruned by the direction we came in.
    int nd = 0;
    const int p = nodes_[c].parent;
    const uint8_t m = grid_.moves(c);
    auto add = [&](int dx, int dz) {
      const int k = moveIndex(dx, dz);
      if ((m >> k) & 1u) dirs[nd++] = k;
    };
    if (p < 0) {
      for (int k = 0; k < 8; ++k)
        if ((m >> k) & 1u) dirs[nd++] = k;
    } else {
      const int px = p % w, pz = p / w;
      const int dx = sign(cx - px), dz = sign(cz - pz);
      if (dx != 0 && dz != 0) {
        add(0, dz);
        add(dx, 0);
        add(dx, dz);
      } else if (dx != 0) {
        add(dx, 0);
        if (open(cx + dx, cz)) {
          add(dx, 1);
          add(dx, -1);
        }
        add(0, 1);
        add(0, -1);
      } else {
        add(0, dz);
        if (open(cx, cz + dz)) {
          add(1, dz);
          add(-1, dz);
        }
        add(1, 0);
        add(-1, 0);
      }
    }
    const uint32_t gc = nodes_[c].g;
    for (int k = 0; k < nd; ++k) {
      const int ni = successor(c, dirs[k]);
      if (ni < 0 || nodes_[ni].closed == stamp_) continue;
      const int nx = ni % w, nz = ni / w;
      const uint32_t ng = gc + octile(nx - cx, nz - cz);
      if (nodes_[ni].seen == stamp_ && nodes_[ni].g <= ng) continue;
      nodes_[ni].seen = stamp_;
      nodes_[ni].g = ng;
      nodes_[ni].parent = c;
      const uint32_t h = octile(nx - gx, nz - gz);
      open_.push_back({ng + h, h, ni});
      std::push_heap(open_.begin(), open_.end(), worse);
    }
  }
  return false;
}

bool NavPathfinder::findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners) {
  Vec3 g;
  if (!grid_.nearestWalkablePoint(goal, g)) {
    corners.clear();
    return false;
  }
  return findPathToWalkable(start, g, corners);
}

bool NavPathfinder::findPathToWalkable(Vec3 start, Vec3 goal, std::vector<Vec3>& corners) {
  corners.clear();
  if (!grid_.built()) return false;
  Vec3 s = start;
  if (!grid_.walkableAt(s) && !grid_.nearestWalkablePoint(start, s)) return false;
  s.y = grid_.heightOf(grid_.cellAt(s));
  lastCost_ = 0;
  if (grid_.lineOfSight(s, goal)) {
    corners.push_back(s);
    corners.push_back(goal);
    return true;
  }
  const int sc = grid_.cellAt(s), gc = grid_.cellAt(goal);
  if (!search(sc, gc)) return false;
  lastCost_ = nodes_[gc].g;
  cells_.clear();
  // Jump points are joined by straight or diagonal runs; fill the runs in cell by cell.
  const int w = grid_.width();
  for (int c = gc; c >= 0; c = nodes_[c].parent) {
    cells_.push_back(c);
    const int p = nodes_[c].parent;
    if (p < 0) break;
    const int dx = (p % w > c % w) - (p % w < c % w), dz = (p / w > c / w) - (p / w < c / w);
    for (int x = c % w + dx, z = c / w + dz; z * w + x != p; x += dx, z += dz) cells_.push_back(z * w + x);
  }
  std::reverse(cells_.begin(), cells_.end());
  raw_.clear();
  raw_.push_back(s);
  for (size_t i = 1; i + 1 < cells_.size(); ++i) raw_.push_back(grid_.cellCenter(cells_[i]));
  raw_.push_back(goal);
  stringPull(grid_, raw_, corners);
  return true;
}

void NavPathfinder::stringPull(const NavGrid& grid, const std::vector<Vec3>& pts, std::vector<Vec3>& out) {
  out.clear();
  if (pts.empty()) return;
  out.push_back(pts[0]);
  const size_t n = pts.size();
  size_t anchor = 0;
  while (anchor + 1 < n) {
    // Gallop ahead while the far point is visible, then bisect back to the last visible one.
    // Visibility along a path is nearly always a prefix, and a missed shortcut only costs a
    // corner, never a blocked leg.
    size_t good = anchor + 1, step = 1;
    size_t bad = n;
    while (true) {
      size_t probe = good + step;
      if (probe >= n) {
        if (good != n - 1 && grid.lineOfSight(pts[anchor], pts[n - 1]))
          good = n - 1;
        else
          bad = std::min(bad, n - 1);
        break;
      }
      if (grid.lineOfSight(pts[anchor], pts[probe])) {
        good = probe;
        step *= 2;
      } else {
        bad = probe;
        break;
      }
    }
    while (bad != n && bad > good + 1) {
      size_t mid = good + (bad - good) / 2;
      if (grid.lineOfSight(pts[anchor], pts[mid]))
        good = mid;
      else
        bad = mid;
    }
    out.push_back(pts[good]);
    anchor = good;
  }
  // Corners sit at cell centres; pull each one to the corner of its cell nearest the obstacle
  // when both of its legs stay in sight, which takes back most of the half cell lost per turn.
  const float cs = grid.cellSize(), inset = cs * 0.01f;
  for (size_t i = 1; i + 1 < out.size(); ++i) {
    const Vec3 prev = out[i - 1], next = out[i + 1];
    const int c = grid.cellAt(out[i]);
    const Vec3 center = grid.cellCenter(c);
    Vec3 best = out[i];
    float bestLen = Vec3::distance(prev, best) + Vec3::distance(best, next);
    for (int k = 0; k < 4; ++k) {
      const float ox = (k & 1) ? 0.5f * cs - inset : -0.5f * cs + inset;
      const float oz = (k & 2) ? 0.5f * cs - inset : -0.5f * cs + inset;
      const Vec3 cand{center.x + ox, center.y, center.z + oz};
      const float len = Vec3::distance(prev, cand) + Vec3::distance(cand, next);
      if (len < bestLen - 1e-5f && grid.lineOfSight(prev, cand) && grid.lineOfSight(cand, next)) {
        best = cand;
        bestLen = len;
      }
    }
    out[i] = best;
  }
}

}  // namespace sw
