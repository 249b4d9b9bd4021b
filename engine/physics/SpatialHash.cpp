/*
 * Keeps ids with bounds in a grid of boxes, storing only the cells that were ever used and finding
 * them by a hash table with linear probing. An entry remembers its cell range and the cells it was
 * placed in, so that moving or removing it touches just those. Each cell also carries a mask of
 * the kinds inside it, which has to follow every placing and removal. Bounds covering too many
 * cells go into one shared cell instead.
 */
#include "engine/physics/SpatialHash.h"

#include <algorithm>

namespace sw {

// The slot count must be a power of two, as probing masks with size - 1; grow keeps it so by
// doubling. The one cell made here has no slot, so hashed cells are numbered from 1.
SpatialHash::SpatialHash(float cellSize, float cellHeight) : slots_(1024, Slot{kEmpty, -1}), cells_(1) {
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

void SpatialHash::nextStamp() const {
  if (++stamp_ != 0) return;
  // When the counter wraps to 0, old stamps are wiped, or an entry last marked long ago could
  // match a new stamp.
  for (const Entry& e : entries_) e.stamp = 0;
  stamp_ = 1;
}

int SpatialHash::makeCell(int x, int y, int z) {
  if (int c = findCell(x, y, z); c >= 0) return c;
  // Grows before the slot is chosen, since the mask changes with the size. The table stays at most
  // about half full, so probing soon meets an empty slot.
  if (cells_.size() * 2 > slots_.size()) grow();
  uint64_t k = keyOf(x, y, z);
  size_t mask = slots_.size() - 1;
  size_t i = hashOf(k) & mask;
  while (slots_[i].key != kEmpty) i = (i + 1) & mask;
  slots_[i] = {k, static_cast<int>(cells_.size())};
  cells_.emplace_back();
  return slots_[i].cell;
}

void SpatialHash::grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, -1});
  old.swap(slots_);
  size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.key == kEmpty) continue;
    size_t i = hashOf(s.key) & mask;
    while (slots_[i].key != kEmpty) i = (i + 1) & mask;
    // Only the slots move. Cell indices stay the same, so the lists kept in the entries remain
    // good.
    slots_[i] = s;
  }
}

void SpatialHash::addTo(uint32_t id, const Range& r) {
  Entry& e = entries_[id];
  // The entry must be out of its old cells by now: clearing the list of an entry still placed
  // would strand its items there.
  e.cells.clear();
  if (cellCount(r) > kMaxCells) {
    e.big = true;
    place(kBigCell, {id, e.kind});
    e.cells.push_back(kBigCell);
    // Returns before occupied_ is widened, so that one huge proxy doesn't stretch it.
    return;
  }
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        int c = makeCell(x, y, z);
        place(c, {id, e.kind});
        e.cells.push_back(c);
      }
  // lo above hi marks an empty range. Removal never shrinks it; only clear resets it.
  if (occupied_.lo[0] > occupied_.hi[0]) {
    occupied_ = r;
  } else {
    for (int i = 0; i < 3; ++i) {
      occupied_.lo[i] = std::min(occupied_.lo[i], r.lo[i]);
      occupied_.hi[i] = std::max(occupied_.hi[i], r.hi[i]);
    }
  }
}

void SpatialHash::place(int cell, Item item) {
  cells_[cell].items.push_back(item);
  cells_[cell].kinds |= bitOf(item.kind);
}

void SpatialHash::unplace(int cell, uint32_t id) {
  Cell& c = cells_[cell];
  // The mask is rebuilt from the items that stay, because another one may share the removed kind.
  c.kinds = 0;
  for (size_t i = 0; i < c.items.size();) {
    if (c.items[i].id == id) {
      c.items[i] = c.items.back();
      c.items.pop_back();
      // The last item now sits at i and has not been looked at, so i stays.
      continue;
    }
    c.kinds |= bitOf(c.items[i].kind);
    ++i;
  }
}

void SpatialHash::removeFrom(uint32_t id) {
  Entry& e = entries_[id];
  for (int c : e.cells) unplace(c, id);
  e.cells.clear();
  e.big = false;
}

void SpatialHash::insert(uint32_t id, const Aabb& bounds, uint32_t kind) {
  if (id >= entries_.size()) entries_.resize(id + 1);
  // Taken after the resize, which may move the entries.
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
  // A move within the same cells ends here, without touching any of them.
  if (r == e.range) return;
  removeFrom(id);
  e.range = r;
  addTo(id, r);
}

void SpatialHash::setKind(uint32_t id, uint32_t kind) {
  if (!contains(id)) return;
  Entry& e = entries_[id];
  if (e.kind == kind) return;
  e.kind = kind;
  for (int c : e.cells) {
    unplace(c, id);
    place(c, {id, kind});
  }
}

void SpatialHash::remove(uint32_t id) {
  if (!contains(id)) return;
  removeFrom(id);
  entries_[id].live = false;
  --liveCount_;
}

void SpatialHash::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, -1});
  cells_.assign(1, Cell{});
  entries_.clear();
  liveCount_ = 0;
  occupied_ = {{0, 0, 0}, {-1, -1, -1}};
  stamp_ = 0;
}

}  // namespace sw
