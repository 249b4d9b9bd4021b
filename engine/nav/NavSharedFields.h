#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavField.h"
#include "engine/nav/NavGrid.h"

namespace sw {

// The fields that agents going to the same place share, each rooted at a destination cell.
// Fields are built a bounded number of cells per update, shared by all being built, so that a
// destination on the move is caught up with over a few updates instead of in one; meanwhile a
// finished field for somewhere near serves. Slots of fields gone unused are built over.
class NavSharedFields {
 public:
  explicit NavSharedFields(const NavGrid& grid) : grid_(grid) {}

  // A new update, with a new build budget.
  void beginUpdate();
  // Forgets every field (new ground).
  void clear();
  // The slot of the field agents going to goalCell follow this update; stopGap when it is a
  // finished field for somewhere near standing in while the goal's own is built.
  int fieldFor(int goalCell, bool& stopGap);

  const NavField& field(int slot) const { return slots_[slot].field; }
  Vec3 rootCentre(int slot) const { return slots_[slot].rootCentre; }
  // Changes when a slot's field is begun and when it is finished, so its followers look again.
  uint32_t generation(int slot) const { return slots_[slot].gen; }
  int buildsTotal() const { return builds_; }

 private:
  struct Slot {
    NavField field;
    Vec3 rootCentre;
    uint32_t gen = 0;
    uint64_t lastUsed = 0;
  };

  const NavGrid& grid_;
  std::vector<Slot> slots_;
  size_t budgetLeft_ = 0;
  uint64_t tick_ = 0;
  int builds_ = 0;
};

}  // namespace sw
