#include "engine/physics/SpatialHash.h"

#include <algorithm>

namespace sw {

SpatialHash::SpatialHash(float cellSize, float cellHeight) : keys_(1024, kEmpty), slots_(1024, -1) {
  float w = cellSize > 0 ? cellSize : 4.0f;
  float h = cellHeight > 0 ? cellHeight : w;
  size_[0] = size_[2] = w;
  size_[1] = h;
  for (int i = 0; i < 3; ++i) inv_[i] = 1.0f / size_[i];
  offset_[0] = offset_[2] = 0;
  offset_[1] = h * 0.5f;
}

SpatialHash::Range SpatialHash::rangeOf(const Aabb& b) const {
  return {{cellOf(0, b.min.x), cellOf(1, b.min.y), cellOf(2, b.min.z)},
          {cellOf(0, b.max.x), cellOf(1, b.max.y), cellOf(2, b.max.z)}};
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
  cellKinds_.push_back(0);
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
  const uint64_t it = item(id, entries_[id].kind);
  mine.clear();
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        int c = makeCell(x, y, z);
        place(c, it);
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

void SpatialHash::place(int cell, uint64_t item) {
  auto& list = cells_[cell];
  list.insert(std::upper_bound(list.begin(), list.end(), item), item);
  cellKinds_[cell] |= bitOf(kindOf(item));
}

void SpatialHash::unplace(int cell, uint64_t item) {
  auto& list = cells_[cell];
  auto at = std::lower_bound(list.begin(), list.end(), item);
  if (at == list.end() || *at != item) return;
  at = list.erase(at);
  // The list is in order of kind: the kind is still there if a neighbour has it.
  const uint32_t kind = kindOf(item);
  if (kind >= 63) {
    recountKinds(cell);
  } else if (!(at != list.end() && kindOf(*at) == kind) && !(at != list.begin() && kindOf(at[-1]) == kind)) {
    cellKinds_[cell] &= ~bitOf(kind);
  }
}

void SpatialHash::removeFrom(uint32_t id) {
  const uint64_t mine = item(id, entries_[id].kind);
  for (int c : entries_[id].cells) unplace(c, mine);
  entries_[id].cells.clear();
}

void SpatialHash::insert(uint32_t id, const Aabb& bounds, uint32_t kind) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  Entry& e = entries_[id];
  if (e.live) {
    setKind(id, kind);
    update(id, bounds);
    return;
  }
  e.kind = kind;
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

void SpatialHash::setKind(uint32_t id, uint32_t kind) {
  if (!contains(id)) return;
  Entry& e = entries_[id];
  if (e.kind == kind) return;
  const uint64_t was = item(id, e.kind), now = item(id, kind);
  e.kind = kind;
  for (int c : e.cells) {
    unplace(c, was);
    place(c, now);
  }
}

void SpatialHash::recountKinds(int cell) {
  uint64_t k = 0;
  for (uint64_t it : cells_[cell]) k |= bitOf(kindOf(it));
  cellKinds_[cell] = k;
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
  cellKinds_.clear();
  entries_.clear();
  stamps_.clear();
  liveCount_ = 0;
  occupied_ = {{0, 0, 0}, {-1, -1, -1}};
  stamp_ = 0;
}

}  // namespace sw
