/*
 * Lays out a row of build squares with one object at each and checks which squares are reported as
 * blocked for a tower. Two of the eight are blocked by something solid; the others each show one
 * reason not to warn, so a change to the checker's conditions shows up as a missing or an extra
 * warning. The shipped levels then go through the same checker and must give none.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/SquareClearanceCheck.h"

using namespace sw;

namespace {

// Squares 4 wide at x = 0, 10, 20, ...; what stands on each says whether a tower built there
// would stand in it.
TEST(SquareClearanceCheck, WarnsOfFreeSquaresThatASolidObjectStandsOn) {
  // Each square reaches 2 to either side of its centre, with its top at height 0. Pedestal of
  // ShrineA spans x 1 to 2 and Rock 61.3 to 62.3, so both reach into their squares. Wall begins at
  // 22, just where ByTheWall ends, and touching does not count. The rest pass because the square
  // is already built on, the object has a CharacterMover, the collider is a trigger, the lamp
  // hangs 20 up, or the rock is inactive.
  auto content = Content::fromFiles({
      {"project.json", R"({"tags": ["Ground"]})"},
      {"templates/Square.json", R"({"name": "Square", "tag": "Ground", "scale": [4, 1, 4], "components": [
        {"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]}, {"type": "SetAreaUnbuildable"},
        {"type": "ActiveEnviromentSquare"}]})"},
      {"templates/Shrine.json", R"({"name": "Shrine", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 3}], "children": [
        {"name": "Pedestal", "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Ground", "children": [
          {"template": "Square", "name": "UnderShrine", "position": [0, 0, 0]},
          {"template": "Square", "name": "TakenUnderShrine", "position": [10, 0, 0],
           "components": [{"type": "SetAreaUnbuildable", "_hasAreaBeenBuiltOn": true}]},
          {"template": "Square", "name": "ByTheWall", "position": [20, 0, 0]},
          {"template": "Square", "name": "UnderTheHero", "position": [30, 0, 0]},
          {"template": "Square", "name": "UnderAVolume", "position": [40, 0, 0]},
          {"template": "Square", "name": "UnderALamp", "position": [50, 0, 0]},
          {"template": "Square", "name": "UnderARock", "position": [60, 0, 0]},
          {"template": "Square", "name": "UnderAHiddenRock", "position": [70, 0, 0]}]},
        {"template": "Shrine", "name": "ShrineA", "position": [1.5, 0, 1]},
        {"template": "Shrine", "name": "ShrineB", "position": [10, 0, 0]},
        {"name": "Wall", "position": [23, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 10]}]},
        {"name": "Hero", "position": [30, 0, 0], "components": [{"type": "CapsuleCollider"}, {"type": "CharacterMover"}]},
        {"name": "Volume", "position": [40, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Lamp", "position": [50, 20, 0], "components": [{"type": "SphereCollider"}]},
        {"name": "Rock", "position": [61.8, 0.2, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "HiddenRock", "active": false, "position": [70, 0, 0], "components": [{"type": "SphereCollider"}]}
      ]})"},
  });
  auto w = SquareClearanceCheck::warnings(*content);
  ASSERT_EQ(w.size(), 2u);
  // Looks for the start of the message only, so the wording after the name of the blocking object
  // is left open. The object is named by its path, since the shrine's solid part is its child and
  // its own collider is a trigger.
  EXPECT_NE(w[0].find("scene Field, object Ground/UnderShrine: a tower built here would stand in ShrineA/Pedestal"),
            std::string::npos)
      << w[0];
  EXPECT_NE(w[1].find("scene Field, object Ground/UnderARock: a tower built here would stand in Rock"),
            std::string::npos)
      << w[1];
}

// The squares under the first level's shrines are taken from the start.
TEST(SquareClearanceCheck, TheShippedLevelsLeaveNoSolidObjectOnAFreeSquare) {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  EXPECT_EQ(SquareClearanceCheck::warnings(*content), std::vector<std::string>{});
}

}  // namespace
