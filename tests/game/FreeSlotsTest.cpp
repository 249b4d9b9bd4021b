/*
 * Runs the same random inserts and erases on FreeSlots and on a std::set, and compares emptiness,
 * lowest member and membership at every step.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/level/FreeSlots.h"

using namespace sw;

// Lowest-first answers across word and summary boundaries, checked against a plain ordered set.
TEST(FreeSlots, AgreesWithAnOrderedSetUnderChurn) {
  FreeSlots slots;
  std::set<size_t> model;
  EXPECT_TRUE(slots.empty());
  // Neighbours on both sides of 64 and 4096, plus 70000, which lies beyond the range drawn below.
  for (size_t i : {4096u, 63u, 64u, 70000u, 0u, 4095u}) {
    slots.insert(i);
    model.insert(i);
  }
  Random r(7);
  for (int step = 0; step < 20000; ++step) {
    ASSERT_EQ(slots.empty(), model.empty());
    ASSERT_EQ(slots.lowest(), model.empty() ? SIZE_MAX : *model.begin()) << "step " << step;
    size_t i = static_cast<size_t>(r.range(0, 9000));
    // Now and then the lowest slot itself is erased, so lowest() has to move up to the next one.
    if (r.range(0, 3) == 0 && !model.empty()) i = *model.begin();
    if (model.count(i)) {
      slots.erase(i);
      model.erase(i);
    } else {
      slots.insert(i);
      model.insert(i);
    }
    ASSERT_EQ(slots.contains(i), model.count(i) == 1);
  }
  slots.erase(1u << 30);  // beyond anything inserted: nothing happens
  EXPECT_EQ(slots.empty(), model.empty());
  for (size_t i : std::set<size_t>(model)) slots.erase(i);
  EXPECT_TRUE(slots.empty());
  EXPECT_EQ(slots.lowest(), SIZE_MAX);
}
