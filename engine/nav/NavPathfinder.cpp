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

bool NavPathfinder::search(int startCell, int goalCell) {
  const int n = grid_.cellCount();
  if (static_cast<int>(g_.size()) != n) {
    g_.assign(n, 0);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  const int w = grid_.width(), d = grid_.depth();
  const uint8_t* walk = grid_.walkData();
  const int gx = grid_.cellX(goalCell), gz = grid_.cellZ(goalCell);
  open_.clear();
  expanded_ = 0;
  g_[startCell] = 0;
  parent_[startCell] = -1;
  seen_[startCell] = stamp_;
  uint32_t h0 = octile(grid_.cellX(startCell) - gx, grid_.cellZ(startCell) - gz);
  open_.push_back({h0, h0, startCell});
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
  static constexpr int kDz[8] = {0, 0, 1, -1, 1, 1, -1, -1};
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), worse);
    Open cur = open_.back();
    open_.pop_back();
    const int c = cur.cell;
    if (closed_[c] == stamp_) continue;
    closed_[c] = stamp_;
    ++expanded_;
    if (c == goalCell) return true;
    const int cx = c % w, cz = c / w;
    const uint32_t gc = g_[c];
    bool open4[4];
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + kDx[k], nz = cz + kDz[k];
      bool ok = nx >= 0 && nz >= 0 && nx < w && nz < d && walk[nz * w + nx];
      if (k < 4) {
        open4[k] = ok;
      } else {
        // No cutting corners: both orthogonal neighbours on the way must be open.
        ok = ok && open4[kDx[k] > 0 ? 0 : 1] && open4[kDz[k] > 0 ? 2 : 3];
      }
      if (!ok) continue;
      const int ni = nz * w + nx;
      if (closed_[ni] == stamp_) continue;
      const uint32_t ng = gc + (k < 4 ? kStraight : kDiagonal);
      if (seen_[ni] == stamp_ && g_[ni] <= ng) continue;
      seen_[ni] = stamp_;
      g_[ni] = ng;
      parent_[ni] = c;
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
  if (grid_.lineOfSight(s, goal)) {
    corners.push_back(s);
    corners.push_back(goal);
    return true;
  }
  const int sc = grid_.cellAt(s), gc = grid_.cellAt(goal);
  if (!search(sc, gc)) return false;
  cells_.clear();
  for (int c = gc; c >= 0; c = parent_[c]) cells_.push_back(c);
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
        if (good != n - 1 && grid.lineOfSight(pts[anchor], pts[n - 1])) good = n - 1;
        else bad = std::min(bad, n - 1);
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
      if (grid.lineOfSight(pts[anchor], pts[mid])) good = mid;
      else bad = mid;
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
