#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/math/Quat.h"

namespace sw {

namespace {

// Point in the shape's own frame (turned by -yaw about +y).
Vec2 toLocal(Vec2 p, Vec2 center, float yaw) {
  float a = yaw * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  Vec2 d = p - center;
  // A turn of +yaw about +y takes local (x, z) to (x c + z s, -x s + z c); this undoes it.
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Axis-aligned bounds of a turned rectangle.
void rectBounds(Vec2 center, Vec2 half, float yaw, Vec2& lo, Vec2& hi) {
  float a = yaw * kDeg2Rad;
  float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  Vec2 e{half.x * c + half.y * s, half.x * s + half.y * c};
  lo = center - e;
  hi = center + e;
}

float obstacleDistance(const NavGeometry::Obstacle& o, Vec2 p) {
  if (o.kind == NavGeometry::Obstacle::Kind::Circle) return (p - o.center).magnitude() - o.radius;
  Vec2 l = toLocal(p, o.center, o.yaw);
  float dx = std::fabs(l.x) - o.halfSize.x, dz = std::fabs(l.y) - o.halfSize.y;
  float ox = std::max(dx, 0.0f), oz = std::max(dz, 0.0f);
  return std::sqrt(ox * ox + oz * oz) + std::min(std::max(dx, dz), 0.0f);
}

}  // namespace

void NavGrid::build(const NavGeometry& geometry, const Settings& settings) {
  settings_ = settings;
  ++version_;
  cs_ = settings.cellSize > 1e-3f ? settings.cellSize : 0.5f;
  inv_ = 1.0f / cs_;
  const double spanX = double(settings.max.x) - settings.min.x, spanZ = double(settings.max.y) - settings.min.y;
  if (!(spanX * spanZ / (double(cs_) * cs_) <= double(kMaxCells))) {
    // Level data that asks for more cells than the limit gets coarser ones: the work stays bounded.
    const double coarse = std::sqrt(spanX * spanZ / kMaxCells) * 1.01 + 1e-3;
    Log::warning("navigation: " + numberText(float(spanX)) + " by " + numberText(float(spanZ)) + " in cells of " +
                 numberText(cs_) + " is beyond the limit of " + std::to_string(kMaxCells) + " cells; cells of " +
                 numberText(float(coarse)) + " are used");
    cs_ = std::isfinite(coarse) ? float(coarse) : 1e30f;
    inv_ = 1.0f / cs_;
  }
  const double w = std::ceil(spanX / cs_), d = std::ceil(spanZ / cs_);
  // (A thin grid rounds its sides up: a little over the limit is allowed.)
  const bool fits = w <= kMaxCells && d <= kMaxCells && w * d <= double(kMaxCells) + 2 * (w + d) + 1;
  if (!fits)
    Log::error("navigation: a grid of " + numberText(float(w)) + " by " + numberText(float(d)) +
               " cells cannot be built");
  width_ = fits ? std::max(1, static_cast<int>(w)) : 1;
  depth_ = fits ? std::max(1, static_cast<int>(d)) : 1;
  const int n = width_ * depth_;
  std::vector<uint8_t> ground(n, 0);
  height_.assign(n, 0.0f);
  walk_.assign(n, 0);

  // Cells a box covers, clamped to the grid before any becomes an int.
  auto cell = [&](float v, float origin, int count) {
    const double c = std::floor((double(v) - origin) / cs_);
    return c != c ? 0 : static_cast<int>(std::clamp(c, -1.0, double(count)));
  };
  auto cellRange = [&](Vec2 lo, Vec2 hi, int& x0, int& z0, int& x1, int& z1) {
    x0 = std::max(0, cell(lo.x, settings.min.x, width_));
    z0 = std::max(0, cell(lo.y, settings.min.y, depth_));
    x1 = std::min(width_ - 1, cell(hi.x, settings.min.x, width_));
    z1 = std::min(depth_ - 1, cell(hi.y, settings.min.y, depth_));
  };

  for (auto& a : geometry.areas()) {
    Vec2 lo, hi;
    rectBounds(a.center, a.halfSize, a.yaw, lo, hi);
    int x0, z0, x1, z1;
    cellRange(lo, hi, x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        Vec2 c{settings.min.x + (x + 0.5f) * cs_, settings.min.y + (z + 0.5f) * cs_};
        Vec2 l = toLocal(c, a.center, a.yaw);
        if (std::fabs(l.x) > a.halfSize.x || std::fabs(l.y) > a.halfSize.y) continue;
        int i = index(x, z);
        // Overlapping areas: the highest one is the floor.
        height_[i] = ground[i] ? std::max(height_[i], a.height) : a.height;
        ground[i] = 1;
      }
  }

  // Keep the agent's whole disc on the ground: every cell whose centre lies within
  // radius + half a cell must be ground too.
  float r = std::max(0.0f, settings.agentRadius);
  if (std::ceil((r + cs_ * 0.5f) / cs_) > kMaxReach) {
    Log::error("navigation: an agent radius of " + numberText(r) + " is wider than " + std::to_string(kMaxReach) +
               " cells; it is taken as that wide");
    r = (kMaxReach - 0.5f) * cs_;
  }
  const int reach = static_cast<int>(std::ceil((r + cs_ * 0.5f) / cs_));
  std::vector<std::pair<int, int>> disc;
  for (int dz = -reach; dz <= reach; ++dz)
    for (int dx = -reach; dx <= reach; ++dx)
      if (r > 0 && std::sqrt(float(dx * dx + dz * dz)) * cs_ < r + cs_ * 0.5f - 1e-4f)
        disc.push_back({dx, dz});
  for (int z = 0; z < depth_; ++z)
    for (int x = 0; x < width_; ++x) {
      if (!ground[index(x, z)]) continue;
      bool ok = true;
      for (auto [dx, dz] : disc) {
        int nx = x + dx, nz = z + dz;
        if (!inside(nx, nz) || !ground[index(nx, nz)]) {
          ok = false;
          break;
        }
      }
      walk_[index(x, z)] = ok ? 1 : 0;
    }

  // Obstacles grow by the agent radius, and by at least half a cell so that thin obstacles still
  // close off the cells they pass between.
  const float grow = std::max(r, cs_ * 0.5f) + 1e-4f;
  for (auto& o : geometry.obstacles()) {
    Vec2 lo, hi;
    if (o.kind == NavGeometry::Obstacle::Kind::Circle) {
      lo = o.center - Vec2{o.radius, o.radius};
      hi = o.center + Vec2{o.radius, o.radius};
    } else {
      rectBounds(o.center, o.halfSize, o.yaw, lo, hi);
    }
    lo = lo - Vec2{grow, grow};
    hi = hi + Vec2{grow, grow};
    int x0, z0, x1, z1;
    cellRange(lo, hi, x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        Vec2 c{settings.min.x + (x + 0.5f) * cs_, settings.min.y + (z + 0.5f) * cs_};
        if (obstacleDistance(o, c) < grow) walk_[index(x, z)] = 0;
      }
  }

  moves_.assign(n, 0);
  for (int z = 0; z < depth_; ++z)
    for (int x = 0; x < width_; ++x) {
      if (!walk_[index(x, z)]) continue;
      uint8_t m = 0;
      for (int k = 0; k < 4; ++k)
        if (walkable(x + kMoveX[k], z + kMoveZ[k])) m |= uint8_t(1u << k);
      for (int k = 4; k < 8; ++k) {
        const int dx = kMoveX[k], dz = kMoveZ[k];
        if (walkable(x + dx, z + dz) && walkable(x + dx, z) && walkable(x, z + dz)) m |= uint8_t(1u << k);
      }
      moves_[index(x, z)] = m;
    }
}

void NavGrid::clear() {
  ++version_;
  width_ = depth_ = 0;
  walk_.clear();
  height_.clear();
  moves_.clear();
}

Vec3 NavGrid::cellCenter(int i) const {
  return {settings_.min.x + (cellX(i) + 0.5f) * cs_, height_[i], settings_.min.y + (cellZ(i) + 0.5f) * cs_};
}

int NavGrid::nearestWalkableCell(Vec3 p) const {
  if (!built()) return -1;
  int start = cellAt(p);
  int sx = cellX(start), sz = cellZ(start);
  float best = std::numeric_limits<float>::infinity();
  int bestCell = -1;
  const int maxRing = std::max(width_, depth_);
  for (int k = 0; k <= maxRing; ++k) {
    // Every cell of ring k is at least k - 1 cells from the point.
    if (bestCell >= 0 && (k - 1) * cs_ > std::sqrt(best)) break;
    // Walks the ring row by row, so ties go to the lowest z, then lowest x.
    for (int z = sz - k; z <= sz + k; ++z) {
      if (z < 0 || z >= depth_) continue;
      const bool edgeRow = (z == sz - k || z == sz + k);
      for (int x = sx - k; x <= sx + k; x += (edgeRow || k == 0) ? 1 : 2 * k) {
        if (x < 0 || x >= width_ || !walk_[index(x, z)]) continue;
        float x0 = settings_.min.x + x * cs_, z0 = settings_.min.y + z * cs_;
        float dx = std::max({x0 - p.x, 0.0f, p.x - (x0 + cs_)});
        float dz = std::max({z0 - p.z, 0.0f, p.z - (z0 + cs_)});
        float d = dx * dx + dz * dz;
        if (d < best) {
          best = d;
          bestCell = index(x, z);
        }
      }
    }
  }
  return bestCell;
}

bool NavGrid::nearestWalkablePoint(Vec3 p, Vec3& out) const {
  if (walkableAt(p)) {
    out = {p.x, height_[cellAt(p)], p.z};
    return true;
  }
  int c = nearestWalkableCell(p);
  if (c < 0) return false;
  // Stay a hair inside the cell so the point maps back to it.
  const float e = cs_ * 1e-3f;
  float x0 = settings_.min.x + cellX(c) * cs_, z0 = settings_.min.y + cellZ(c) * cs_;
  out = {std::clamp(p.x, x0 + e, x0 + cs_ - e), height_[c], std::clamp(p.z, z0 + e, z0 + cs_ - e)};
  return true;
}

bool NavGrid::lineOfSight(Vec3 a, Vec3 b) const {
  if (!built()) return false;
  float ax = (a.x - settings_.min.x) * inv_, az = (a.z - settings_.min.y) * inv_;
  float bx = (b.x - settings_.min.x) * inv_, bz = (b.z - settings_.min.y) * inv_;
  auto inGrid = [&](float x, float z) { return x >= 0 && z >= 0 && x < width_ && z < depth_; };
  if (!inGrid(ax, az) || !inGrid(bx, bz)) return false;
  int x = static_cast<int>(ax), z = static_cast<int>(az);
  const int ex = static_cast<int>(bx), ez = static_cast<int>(bz);
  const uint8_t* w = walk_.data();
  if (!w[z * width_ + x]) return false;
  float dx = bx - ax, dz = bz - az;
  int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0), stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
  const float inf = std::numeric_limits<float>::infinity();
  float tDeltaX = stepX ? std::fabs(1.0f / dx) : inf, tDeltaZ = stepZ ? std::fabs(1.0f / dz) : inf;
  float tMaxX = stepX > 0 ? (x + 1 - ax) * tDeltaX : (stepX < 0 ? (ax - x) * tDeltaX : inf);
  float tMaxZ = stepZ > 0 ? (z + 1 - az) * tDeltaZ : (stepZ < 0 ? (az - z) * tDeltaZ : inf);
  int guard = std::abs(ex - x) + std::abs(ez - z) + 2;
  while ((x != ex || z != ez) && guard-- > 0) {
    if (std::fabs(tMaxX - tMaxZ) < 1e-6f) {
      // Through a corner: both cells beside it must be open, then the diagonal one.
      if (!w[z * width_ + x + stepX] || !w[(z + stepZ) * width_ + x]) return false;
      x += stepX;
      z += stepZ;
      tMaxX += tDeltaX;
      tMaxZ += tDeltaZ;
    } else if (tMaxX < tMaxZ) {
      x += stepX;
      tMaxX += tDeltaX;
    } else {
      z += stepZ;
      tMaxZ += tDeltaZ;
    }
    if (x < 0 || z < 0 || x >= width_ || z >= depth_ || !w[z * width_ + x]) return false;
  }
  return true;
}

}  // namespace sw
