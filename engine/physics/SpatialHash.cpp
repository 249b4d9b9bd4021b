#include "engine/physics/SpatialHash.h"

#include <algorithm>

namespace sw {

SpatialHash::SpatialHash(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 4.0f),
      inv_(1.0f / cellSize_),
      keys_(1024, kEmpty),
      slots_(1024, -1) {}

SpatialHash::Range SpatialHash::rangeOf(const Aabb& b) const {
  return {{cellOf(b.min.x), cellOf(b.min.y), cellOf(b.min.z)},
          {cellOf(b.max.x), cellOf(b.max.y), cellOf(b.max.z)}};
}

int SpatialHash::makeCell(int x, int y, int z) {
  if (int c = findCell(x, y, z); c >= 0) return c;
  if ((cells_.size() + 1) * 2 > keys_.size()) grow();
  uint64_t k = keyOf(x, y, z);
  size_t mask = keys_.size() - 1;
  size_t i = hashOf(k) & mask;
  while (keys_[i] != kEmpty) i = (i + 1) & mask;
  keys_[i] = k;
  slots_[i] = static_cast<int>(cells_.size());
  cells_.emplace_back();
  return slots_[i];
}

void SpatialHash::grow() {
  std::vector<uint64_t> oldKeys(keys_.size() * 2, kEmpty);
  std::vector<int> oldSlots(slots_.size() * 2, -1);
  oldKeys.swap(keys_);
  oldSlots.swap(slots_);
  size_t mask = keys_.size() - 1;
  for (size_t j = 0; j < oldKeys.size(); ++j) {
    if (oldKeys[j] == kEmpty) continue;
    size_t i = hashOf(oldKeys[j]) & mask;
    while (keys_[i] != kEmpty) i = (i + 1) & mask;
    keys_[i] = oldKeys[j];
    slots_[i] = oldSlots[j];
  }
}

void SpatialHash::addTo(uint32_t id, const Range& r) {
  auto& mine = entries_[id].cells;
  mine.clear();
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        int c = makeCell(x, y, z);
        cells_[c].push_back(id);
        mine.push_back(c);
      }
  if (occupied_.lo[0] > occupied_.hi[0]) {
    occupied_ = r;
  } else {
    for (int i = 0; i < 3; ++i) {
      occupied_.lo[i] = std::min(occupied_.lo[i], r.lo[i]);
      occupied_.hi[i] = std::max(occupied_.hi[i], r.hi[i]);
    }
  }
}

void SpatialHash::removeFrom(uint32_t id) {
  for (int c : entries_[id].cells) {
    auto& list = cells_[c];
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  entries_[id].cells.clear();
}

void SpatialHash::insert(uint32_t id, const Aabb& bounds) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  Entry& e = entries_[id];
  if (e.live) {
    update(id, bounds);
    return;
  }
  e.range = rangeOf(bounds);
  e.live = true;
  ++liveCount_;
  addTo(id, e.range);
}

void SpatialHash::update(uint32_t id, const Aabb& bounds) {
  if (!contains(id)) {
    insert(id, bounds);
    return;
  }
  Entry& e = entries_[id];
  Range r = rangeOf(bounds);
  if (r == e.range) return;
  removeFrom(id);
  e.range = r;
  addTo(id, r);
}

void SpatialHash::remove(uint32_t id) {
  if (!contains(id)) return;
  Entry& e = entries_[id];
  removeFrom(id);
  e.live = false;
  --liveCount_;
}

void SpatialHash::clear() {
  std::fill(keys_.begin(), keys_.end(), kEmpty);
  std::fill(slots_.begin(), slots_.end(), -1);
  cells_.clear();
  entries_.clear();
  stamps_.clear();
  liveCount_ = 0;
  occupied_ = {{0, 0, 0}, {-1, -1, -1}};
  stamp_ = 0;
}

}  // namespace sw
