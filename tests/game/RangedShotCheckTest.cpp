/*
 * Builds small projects in memory and checks two content checkers against them: one for ranged
 * shots, one for objects on the tower layer. The ranged project comes from one function whose
 * arguments set the ball's speed, the pooled templates and extra scene objects, so a faulty and a
 * sound version differ just in those. Warnings are compared word for word, with those about
 * templates ahead of those about scenes.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/RangedShotCheck.h"
#include "platform/headless/TowerHealthCheck.h"

using namespace sw;

namespace {

const char* kAssets = R"({"assets": [{"name": "Hp", "kind": "FloatVariable"}, {"name": "Shield", "kind": "BoolVariable"}]})";

// A speed of 0 is written as 0.000000, which JSON still reads as a number. Explosion names the
// Blast template that level() adds.
std::string ball(float speed) {
  return R"({"name": "Ball", "tag": "DwarfCannoneerProjectile", "components": [
    {"type": "DwarfCannoneerProjectileController", "_speed": )" +
         std::to_string(speed) + R"(, "PlayerCurrentHp": "Hp", "isPlayerInvincible": "Shield", "Explosion": "Blast"}]})";
}

const char* kArcher = R"({"name": "Archer", "tag": "Archer", "components": [
    {"type": "ArcherShoot", "_firePoint": "Bow"}], "children": [{"name": "Bow"}]})";
const char* kCannoneer = R"({"name": "Cannoneer", "tag": "Cannoneer", "components": [
    {"type": "DwarfCannoneerShoot", "_firePoint": "Gun"}], "children": [{"name": "Gun"}]})";

// The text in more goes in front of the Pool object inside the same array, so a caller who passes
// any has to end it with a comma. The pooled entries are joined by the caller too.
std::map<std::string, std::string> level(float speed, const std::string& pooled, const std::string& more = "") {
  return {
      {"project.json", R"({"layers": {"11": "Tower"}, "tags": ["DwarfCannoneerProjectile", "ArcherProjectile", "Archer", "Cannoneer"]})"},
      {"assets/a.json", kAssets},
      {"templates/Ball.json", ball(speed)},
      {"templates/Blast.json", R"({"name": "Blast"})"},
      {"templates/Archer.json", kArcher},
      {"templates/Cannoneer.json", kCannoneer},
      {"scenes/Field.json", R"({"objects": [)" + more + R"({"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [)" +
                                pooled + "]}]}]}"},
  };
}

std::string entry(const char* t) { return std::string(R"({"_amountToPool": 1, "_objectToPool": ")") + t + "\"}"; }

TEST(RangedShotCheck, WarnsOfMissingProjectileKeysStillBallsAndBlastsWithNoShake) {
  // Three things are wrong at once: the ball's speed is 0, Archer is pooled without a projectile
  // of its tag, and the scene has no CameraShake. Cannoneer adds no warning because Ball carries
  // the tag DwarfCannoneerProjectile.
  auto bad = Content::fromFiles(level(0, entry("Archer") + "," + entry("Cannoneer") + "," + entry("Ball")));
  auto w = RangedShotCheck::warnings(*bad);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], "template Ball, object Ball: its cannon ball has a speed of 0 or less, so it is put away unfired");
  EXPECT_EQ(w[1], "scene Field: it pools Archer but nothing tagged \"ArcherProjectile\", so every shot is skipped");
  EXPECT_EQ(w[2], "scene Field: it pools Ball but has no CameraShake, so its blasts shake nothing");

  // Each cause is taken away: the speed is 10, Archer is not pooled and a camera shake is present.
  // The Archer template is still in the project, so a template that no pool uses must not warn.
  auto sound = Content::fromFiles(level(10, entry("Cannoneer") + "," + entry("Ball"),
                                        R"({"name": "Cam", "components": [{"type": "Animator"}, {"type": "CameraShake", "camAnim": "Cam"}]},)"));
  EXPECT_TRUE(RangedShotCheck::warnings(*sound).empty());
}

TEST(TowerHealthCheck, WarnsOfObjectsOnTheTowerLayerThatBlastsCannotHurt) {
  // Plinth is on the layer Tower without a TowerHealth and is reported. Rock lacks one as well but
  // is not on that layer, so it passes.
  auto content = Content::fromFiles({
      {"project.json", R"({"layers": {"11": "Tower"}})"},
      {"scenes/Field.json", R"({"objects": [{"name": "Plinth", "layer": "Tower"}, {"name": "Rock"}]})"},
  });
  auto w = TowerHealthCheck::warnings(*content);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0], "scene Field, object Plinth: it is on the layer Tower but has no TowerHealth, so blasts on it are skipped");
}

}  // namespace
