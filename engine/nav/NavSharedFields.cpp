#include "engine/nav/NavSharedFields.h"

#include <algorithm>
#include <cstdlib>

namespace sw {

namespace {
// A field stays in use for a destination that moved to a cell this many cells from its root
// and in sight of it: the agents walk to the root's area and then straight on.
constexpr int kReuseCells = 10;
// Cells of field building per update, shared by all fields being built.
constexpr size_t kBuildBudget = 16000;
// How far from a destination a finished field may serve while the destination's own is built.
constexpr int kFallbackCells = 40;
}  // namespace

void NavSharedFields::beginUpdate() {
  ++tick_;
  budgetLeft_ = kBuildBudget;
}

void NavSharedFields::clear() { slots_.clear(); }

int NavSharedFields::fieldFor(int goalCell, bool& stopGap) {
  stopGap = false;
  const int gx = grid_.cellX(goalCell), gz = grid_.cellZ(goalCell);
  auto spanTo = [&](int root) {
    return std::max(std::abs(grid_.cellX(root) - gx), std::abs(grid_.cellZ(root) - gz));
  };
  auto mark = [&](int s) {
    slots_[s].lastUsed = tick_;
    return s;
  };
  // Only a field still in use is worth keeping on for a moved destination.
  auto alive = [&](const Slot& s) { return s.lastUsed + 1 >= tick_; };
  int use = -1, useSpan = kReuseCells + 1, pending = -1, pendingSpan = kReuseCells + 1;
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    const int root = slot.field.root();
    if (root < 0) continue;
    const int span = spanTo(root);
    int& bestSpan = slot.field.complete() ? useSpan : pendingSpan;
    if (span == 0 || (alive(slot) && span < bestSpan &&
                      grid_.lineOfSight(grid_.cellCenter(root), grid_.cellCenter(goalCell)))) {
      (slot.field.complete() ? use : pending) = static_cast<int>(s);
      bestSpan = span;
    }
  }
  if (use >= 0) return mark(use);
  if (pending < 0) {
    // Build into the field that has gone unused longest, or a new one.
    uint64_t oldest = tick_;
    for (size_t s = 0; s < slots_.size(); ++s)
      if (slots_[s].lastUsed < oldest) {
        oldest = slots_[s].lastUsed;
        pending = static_cast<int>(s);
      }
    if (pending < 0) {
      slots_.emplace_back();
      pending = static_cast<int>(slots_.size()) - 1;
    }
    slots_[pending].field.begin(grid_, goalCell);
    slots_[pending].rootCentre = grid_.cellCenter(goalCell);
    ++slots_[pending].gen;
    ++builds_;
  }
  mark(pending);
  Slot& p = slots_[pending];
  budgetLeft_ -= std::min(budgetLeft_, p.field.advance(budgetLeft_));
  if (p.field.complete()) {
    ++p.gen;  // agents on the part-built field look again
    return pending;
  }
  // While it builds, a finished field for somewhere near serves: the agents head for its root
  // and see the goal from there, or the new field is done first.
  int fallback = -1, fallbackSpan = kFallbackCells + 1;
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    if (!slot.field.complete() || slot.field.root() < 0 || !alive(slot)) continue;
    const int span = spanTo(slot.field.root());
    if (span < fallbackSpan) {
      fallback = static_cast<int>(s);
      fallbackSpan = span;
    }
  }
  stopGap = fallback >= 0;
  return mark(fallback >= 0 ? fallback : pending);
}

}  // namespace sw
