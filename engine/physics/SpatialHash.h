#pragma once
#include <algorithm>
#include <bit>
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
// keep beside the id, so that a query can pass over the kinds it does not want without looking
// anything up, and over cells holding none of them. A cell keeps its list in order of kind, so
// that a query reads only the runs of the kinds it wants. Queries name the kinds they want as a mask:
// bit k for kind k, bit 63 for kind 63 and every kind above it. Cells are made on first use and kept (empty)
// afterwards, so memory follows the area the scene has ever covered. Visiting order inside a query is
// unspecified: callers that need an order sort what they collect. Not for use from several threads.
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
    bool live = false;
    uint32_t kind = 0;
    std::vector<int> cells;  // indices of the cells listing the entry
  };
  // What a cell lists: the kind in the high half, the id in the low half.
  static uint64_t item(uint32_t id, uint32_t kind) { return (uint64_t(kind) << 32) | id; }
  static uint32_t idOf(uint64_t item) { return static_cast<uint32_t>(item); }
  static uint32_t kindOf(uint64_t item) { return static_cast<uint32_t>(item >> 32); }
  static uint64_t bitOf(uint32_t kind) { return uint64_t(1) << std::min(kind, 63u); }
  void recountKinds(int cell);
  // Calls f(first, last) for the runs of the cell's list that hold wanted kinds (bit 63 standing
  // for every kind from 63 up).
  template <class F>
  void forWantedRuns(int cell, uint64_t kinds, F&& f) const;
  // Puts the item into the cell's list, or takes it out, keeping the list in order and the
  // cell's kinds up to date.
  void place(int cell, uint64_t item);
  void unplace(int cell, uint64_t item);

  static constexpr uint64_t kEmpty = ~0ull;
  static constexpr int kBias = 1 << 20;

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
  // Index of the cell's list, or -1.
  int findCell(int x, int y, int z) const;
  int makeCell(int x, int y, int z);
  void grow();
  void addTo(uint32_t id, const Range& r);
  void removeFrom(uint32_t id);
  bool fresh(uint32_t id) const;
  void nextStamp() const {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0u);
      stamp_ = 1;
    }
  }

  float size_[3];
  float inv_[3];
  float offset_[3];
  std::vector<uint64_t> keys_;                // open addressing, power-of-two size
  std::vector<int> slots_;                    // cell index per key slot
  std::vector<std::vector<uint64_t>> cells_;  // each in order of item: by kind, then id
  std::vector<uint64_t> cellKinds_;           // per cell, the bits of the kinds it lists
  std::vector<Entry> entries_;
  int liveCount_ = 0;
  Range occupied_{{0, 0, 0}, {-1, -1, -1}};  // cells ever used; rays are clipped to them
  mutable std::vector<uint32_t> stamps_;
  mutable uint32_t stamp_ = 0;
};

inline int SpatialHash::cellOf(int axis, float v) const {
  float c = std::floor((v + offset_[axis]) * inv_[axis]);
  if (c < -kBias + 1) return -kBias + 1;
  if (c > kBias - 1) return kBias - 1;
  return static_cast<int>(c);
}

inline int SpatialHash::findCell(int x, int y, int z) const {
  uint64_t k = keyOf(x, y, z);
  size_t mask = keys_.size() - 1;
  for (size_t i = hashOf(k) & mask;; i = (i + 1) & mask) {
    if (keys_[i] == k) return slots_[i];
    if (keys_[i] == kEmpty) return -1;
  }
}

inline bool SpatialHash::fresh(uint32_t id) const {
  if (stamps_[id] == stamp_) return false;
  stamps_[id] = stamp_;
  return true;
}

template <class F>
void SpatialHash::forWantedRuns(int cell, uint64_t kinds, F&& f) const {
  const uint64_t has = cellKinds_[cell], want = has & kinds;
  if (!want) return;
  const uint64_t* first = cells_[cell].data();
  const uint64_t* last = first + cells_[cell].size();
  if (want == has) {
    f(first, last);
    return;
  }
  // Lists are short: the runs are found by walking, which costs less than guesses of a halving.
  for (uint64_t bits = want; bits; bits &= bits - 1) {
    const uint64_t k = static_cast<uint64_t>(std::countr_zero(bits));
    while (*first < (k << 32)) ++first;  // the cell holds the kind, so the walk stops in the list
    const uint64_t* end = first;
    if (k == 63)
      end = last;
    else
      while (end != last && *end < ((k + 1) << 32)) ++end;
    f(first, end);
    first = end;
  }
}

template <class F>
void SpatialHash::query(const Aabb& bounds, uint64_t kinds, F&& visit) const {
  if (liveCount_ == 0) return;
  Range r = rangeOf(bounds);
  for (int i = 0; i < 3; ++i) {
    r.lo[i] = std::max(r.lo[i], occupied_.lo[i]);
    r.hi[i] = std::min(r.hi[i], occupied_.hi[i]);
    if (r.lo[i] > r.hi[i]) return;
  }
  nextStamp();
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
      for (int y = r.lo[1]; y <= r.hi[1]; ++y) {
        int c = findCell(x, y, z);
        if (c < 0) continue;
        forWantedRuns(c, kinds, [&](const uint64_t* it, const uint64_t* end) {
          for (; it != end; ++it)
            if (fresh(idOf(*it))) visit(idOf(*it));
        });
      }
}

template <class F>
void SpatialHash::visitNear(uint32_t id, uint64_t kinds, F&& visit) const {
  if (!contains(id)) return;
  nextStamp();
  stamps_[id] = stamp_;
  for (int c : entries_[id].cells)
    forWantedRuns(c, kinds, [&](const uint64_t* it, const uint64_t* end) {
      for (; it != end; ++it)
        if (fresh(idOf(*it))) visit(idOf(*it));
    });
}

template <class F>
void SpatialHash::walkRay(Vec3 origin, Vec3 dir, float maxDistance, uint64_t kinds, F&& visit) const {
  if (liveCount_ == 0) return;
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
  nextStamp();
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
  float best = INFINITY;
  for (;;) {
    int c = findCell(cell[0], cell[1], cell[2]);
    if (c >= 0)
      forWantedRuns(c, kinds, [&](const uint64_t* it, const uint64_t* end) {
        for (; it != end; ++it)
          if (fresh(idOf(*it))) best = std::min(best, visit(idOf(*it)));
      });
    int k = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
    float exit = tNext[k];
    if (best <= exit || exit > t1) return;
    if (cell[k] == last[k]) return;
    cell[k] += step[k];
    tNext[k] += tDelta[k];
  }
}

}  // namespace sw
