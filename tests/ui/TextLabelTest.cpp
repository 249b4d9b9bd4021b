#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace sw;

namespace {

// A floating number drifts and fades by the game time since it was last shown, so a pooled
// label starts over each time it comes back, and a paused game holds it still.
TEST(TextLabel, DriftsAndFadesFromTheMomentItIsShown) {
  World world(nullptr);
  auto& g = world.createObject("Number");
  auto& label = g.addComponent<TextLabel>();
  label.drift = {0, 1.5f, 0};
  label.fadeAfter = 0.5f;
  label.fadeTime = 0.25f;
  world.step(0.25f);
  EXPECT_FLOAT_EQ(label.driftOffset(world.time()).y, 0.375f);
  EXPECT_FLOAT_EQ(label.fade(world.time()), 1);
  world.step(0.25f);
  world.step(0.125f);  // 0.625 s: halfway through the fade
  EXPECT_FLOAT_EQ(label.fade(world.time()), 0.5f);
  world.step(0.125f);
  EXPECT_FLOAT_EQ(label.fade(world.time()), 0);
  world.step(1);
  EXPECT_FLOAT_EQ(label.fade(world.time()), 0);

  g.setActive(false);  // back to the pool, then out again
  g.setActive(true);
  EXPECT_FLOAT_EQ(label.driftOffset(world.time()).y, 0);
  EXPECT_FLOAT_EQ(label.fade(world.time()), 1);
  world.setTimeScale(0);
  world.step(0.25f);
  EXPECT_FLOAT_EQ(label.driftOffset(world.time()).y, 0);

  label.fadeAfter = -1;  // never fades
  world.setTimeScale(1);
  for (int i = 0; i < 8; ++i) world.step(0.25f);
  EXPECT_FLOAT_EQ(label.fade(world.time()), 1);
  EXPECT_EQ(g.transform().position(), Vec3::zero());  // drawing applies the drift, not the object
}

}  // namespace
