#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"

namespace sw {

// Broadphase: a hash of uniform cells, each listing the entries whose bounds touch it, so a query
// costs what lies near it rather than the whole scene. Cells may be taller than wide, since scenes
// spread over the ground more than up; their layers are centred on the ground plane y = 0, so
// that what stands on it shares one layer of cells with it. Entries are small integer ids chosen
// by the owner, each with a kind (any number the owner likes, such as a layer) that the cells
// keep beside the id, and a cell knows which kinds it lists, so that a query passes over cells
// holding none of the kinds it wants. Queries name the kinds they want as a mask: bit k for kind
// k, bit 63 for kind 63 and every kind above it. Cells are made on first use and kept (empty)
// afterwards, so memory follows the area the scene has ever covered. An entry that would cover more
// than kMaxCells cells (bounds gone wild) is listed in one cell of its own that every query
// looks at, so that work follows the entries, never the cells such bounds span. Visiting order
// inside a query is unspecified: callers that need an order sort what they collect. Not for use
// from several threads.
class SpatialHash {
 public:
  // A height of 0 makes cubic cells.
  explicit SpatialHash(float cellSize = 4.0f, float cellHeight = 0.0f);

  float cellSize() const { return size_[0]; }
  float cellHeight() const { return size_[1]; }
  void insert(uint32_t id, const Aabb& bounds, uint32_t kind = 0);
  // Cheap when the bounds stay over the same cells.
  void update(uint32_t id, const Aabb& bounds);
  void setKind(uint32_t id, uint32_t kind);
  void remove(uint32_t id);
  bool contains(uint32_t id) const { return id < entries_.size() && entries_[id].live; }
  void clear();

  static constexpr uint64_t kAllKinds = ~0ull;
  static constexpr uint64_t kMaxCells = 1 << 16;

  // Calls visit(id) once for every entry whose cells touch `bounds` (a superset of the entries
  // whose bounds overlap it) and whose kind is in `kinds`.
  template <class F>
  void query(const Aabb& bounds, F&& visit) const {
    query(bounds, kAllKinds, visit);
  }
  template <class F>
  void query(const Aabb& bounds, uint64_t kinds, F&& visit) const;

  // Calls visit(other) once for every other entry sharing a cell with entry `id` whose kind is in
  // `kinds`: what query() with the entry's own bounds finds, less the entry itself, without
  // working out its cells.
  template <class F>
  void visitNear(uint32_t id, uint64_t kinds, F&& visit) const;

  // Walks the cells crossed by the ray in order. visit(id) is called once per entry met whose
  // kind is in `kinds`, and returns the distance of the nearest hit found so far (or a value
  // > maxDistance). The walk stops once that distance is within the cells already walked.
  template <class F>
  void walkRay(Vec3 origin, Vec3 dir, float maxDistance, F&& visit) const {
    walkRay(origin, dir, maxDistance, kAllKinds, visit);
  }
  template <class F>
  void walkRay(Vec3 origin, Vec3 dir, float maxDistance, uint64_t kinds, F&& visit) const;

 private:
  struct Range {
    int lo[3];
    int hi[3];
    bool operator==(const Range&) const = default;
  };
  struct Entry {
    Range range{};
    uint32_t kind = 0;
    bool live = false;
    bool big = false;            // covers more than kMaxCells: listed in kBigCell only
    mutable uint32_t stamp = 0;  // of the last query that met it
    std::vector<int> cells;      // indices of the cells listing the entry
  };
  struct Item {
    uint32_t id;
    uint32_t kind;
  };
  struct Cell {
    std::vector<Item> items;
    uint64_t kinds = 0;  // the bits of the kinds it lists
  };
  // A slot of the open-addressing table from cell coordinates to cells.
  struct Slot {
    uint64_t key;
    int cell;
  };
  static uint64_t bitOf(uint32_t kind) { return uint64_t(1) << std::min(kind, 63u); }
  void place(int cell, Item item);
  void unplace(int cell, uint32_t id);
  // Calls visit(id) for each entry of the cell whose kind is wanted and that the query has not met.
  template <class F>
  void visitCell(int cell, uint64_t kinds, F&& visit) const;
  static uint64_t cellCount(const Range& r) {
    uint64_t n = 1;
    for (int i = 0; i < 3; ++i) n *= r.hi[i] < r.lo[i] ? 0 : uint64_t(r.hi[i] - r.lo[i]) + 1;
    return n;
  }

  static constexpr uint64_t kEmpty = ~0ull;
  static constexpr int kBias = 1 << 20;
  static constexpr int kBigCell = 0;  // in no slot

  int cellOf(int axis, float v) const;
  // Where cell c of an axis begins.
  float cellStart(int axis, int c) const { return c * size_[axis] - offset_[axis]; }
  Range rangeOf(const Aabb& b) const;
  static uint64_t keyOf(int x, int y, int z) {
    return uint64_t(uint32_t(x + kBias) & 0x1FFFFF) | (uint64_t(uint32_t(y + kBias) & 0x1FFFFF) << 21) |
           (uint64_t(uint32_t(z + kBias) & 0x1FFFFF) << 42);
  }
  static uint64_t hashOf(uint64_t k) {
    k ^= k >> 31;
    k *= 0x9E3779B97F4A7C15ull;
    return k ^ (k >> 29);
  }
  // Index of the cell, or -1.
  int findCell(int x, int y, int z) const;
  int makeCell(int x, int y, int z);
  void grow();
  void addTo(uint32_t id, const Range& r);
  void removeFrom(uint32_t id);
  bool fresh(uint32_t id) const;
  void nextStamp() const;

  float size_[3];
  float inv_[3];
  float offset_[3];
  std::vector<Slot> slots_;  // power-of-two size
  std::vector<Cell> cells_;
  std::vector<Entry> entries_;
  int liveCount_ = 0;
  Range occupied_{{0, 0, 0}, {-1, -1, -1}};  // cells ever used; rays are clipped to them
  mutable uint32_t stamp_ = 0;
};

inline int SpatialHash::cellOf(int axis, float v) const {
  float c = std::floor((v + offset_[axis]) * inv_[axis]);
  if (!(c >= -kBias + 1)) return -kBias + 1;  // NaN too
  if (c > kBias - 1) return kBias - 1;
  return static_cast<int>(c);
}

inline int SpatialHash::findCell(int x, int y, int z) const {
  uint64_t k = keyOf(x, y, z);
  size_t mask = slots_.size() - 1;
  for (size_t i = hashOf(k) & mask;; i = (i + 1) & mask) {
    if (slots_[i].key == k) return slots_[i].cell;
    if (slots_[i].key == kEmpty) return -1;
  }
}

inline bool SpatialHash::fresh(uint32_t id) const {
  if (entries_[id].stamp == stamp_) return false;
  entries_[id].stamp = stamp_;
  return true;
}

template <class F>
void SpatialHash::visitCell(int cell, uint64_t kinds, F&& visit) const {
  const Cell& c = cells_[cell];
  if (!(c.kinds & kinds)) return;
  for (const Item& it : c.items)
    if ((kinds & bitOf(it.kind)) && fresh(it.id)) visit(it.id);
}

template <class F>
void SpatialHash::query(const Aabb& bounds, uint64_t kinds, F&& visit) const {
  if (liveCount_ == 0) return;
  Range r = rangeOf(bounds);
  nextStamp();
  visitCell(kBigCell, kinds, visit);
  for (int i = 0; i < 3; ++i) {
    r.lo[i] = std::max(r.lo[i], occupied_.lo[i]);
    r.hi[i] = std::min(r.hi[i], occupied_.hi[i]);
    if (r.lo[i] > r.hi[i]) return;
  }
  if (cellCount(r) > cells_.size()) {
    // More places than cells: look at the cells there are.
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) visitCell(c, kinds, visit);
    return;
  }
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
      for (int y = r.lo[1]; y <= r.hi[1]; ++y)
        if (int c = findCell(x, y, z); c >= 0) visitCell(c, kinds, visit);
}

template <class F>
void SpatialHash::visitNear(uint32_t id, uint64_t kinds, F&& visit) const {
  if (!contains(id)) return;
  nextStamp();
  const Entry& e = entries_[id];
  e.stamp = stamp_;
  // Its own cells and the big entries' one; a big entry meets every cell.
  const size_t n = e.big ? cells_.size() : e.cells.size() + 1;
  for (size_t i = 0; i < n; ++i)
    visitCell(e.big ? static_cast<int>(i) : i < e.cells.size() ? e.cells[i] : kBigCell, kinds, visit);
}

template <class F>
void SpatialHash::walkRay(Vec3 origin, Vec3 dir, float maxDistance, uint64_t kinds, F&& visit) const {
  if (liveCount_ == 0) return;
  nextStamp();
  float best = INFINITY;
  auto meet = [&](uint32_t id) { best = std::min(best, visit(id)); };
  visitCell(kBigCell, kinds, meet);
  // Clip the ray to the occupied cells so that an endless ray ends.
  float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  float t0 = 0, t1 = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float lo = cellStart(i, occupied_.lo[i]), hi = cellStart(i, occupied_.hi[i] + 1);
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo || o[i] > hi) return;
      continue;
    }
    float a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return;
  }
  int cell[3], step[3], last[3];
  float tNext[3], tDelta[3];
  for (int i = 0; i < 3; ++i) {
    float p = o[i] + d[i] * t0;
    cell[i] = std::clamp(cellOf(i, p), occupied_.lo[i], occupied_.hi[i]);
    last[i] = std::clamp(cellOf(i, o[i] + d[i] * t1), occupied_.lo[i], occupied_.hi[i]);
    if (d[i] > 0) {
      step[i] = 1;
      tNext[i] = (cellStart(i, cell[i] + 1) - o[i]) / d[i];
      tDelta[i] = size_[i] / d[i];
    } else if (d[i] < 0) {
      step[i] = -1;
      tNext[i] = (cellStart(i, cell[i]) - o[i]) / d[i];
      tDelta[i] = -size_[i] / d[i];
    } else {
      step[i] = 0;
      tNext[i] = INFINITY;
      tDelta[i] = INFINITY;
    }
  }
  for (;;) {
    if (int c = findCell(cell[0], cell[1], cell[2]); c >= 0) visitCell(c, kinds, meet);
    int k = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
    float exit = tNext[k];
    if (best <= exit || exit > t1) return;
    if (cell[k] == last[k]) return;
    cell[k] += step[k];
    tNext[k] += tDelta[k];
  }
}

}  // namespace sw
