#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/TowerVolumeCheck.h"

using namespace sw;

namespace {

std::string tower(const std::string& name, const std::string& volume, float radius) {
  return R"({"name": ")" + name + R"(", "layer": "Tower", "components": [)" + volume +
         R"(, {"type": "SlowTower", "EnemyLayerMask": ["Enemy"], "TowerRadius": )" + std::to_string(radius) + "}]}";
}

TEST(TowerVolumeCheck, WarnsOfEveryTriggerVolumeThatOutreachesItsTowersSearch) {
  auto content = Content::fromFiles({
      {"project.json", R"({"layers": {"10": "Enemy", "11": "Tower"}})"},
      // Raised by one: reaches 5 from the tower with a radius of 4.
      {"templates/Raised.json",
       tower("Raised", R"({"type": "SphereCollider", "isTrigger": true, "radius": 4, "center": [0, 1, 0]})", 4)},
      // A box's corners reach sqrt(2*2 + 1 + 2*2) = 3.
      {"templates/Boxed.json", tower("Boxed", R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]})", 2.5f)},
      {"templates/Level.json", tower("Level", R"({"type": "SphereCollider", "isTrigger": true, "radius": 4})", 4)},
      // A solid body may reach as far as it likes, and a volume well inside the search is fine.
      {"templates/Inner.json",
       tower("Inner",
             R"({"type": "CapsuleCollider", "radius": 3, "height": 9}, {"type": "SphereCollider", "isTrigger": true, "radius": 2})",
             8)},
      // Scaled in the scene: the volume grows, the radius does not.
      {"scenes/Field.json", R"({"objects": [{"name": "Towers", "children": [
        {"template": "Level", "name": "Big", "position": [5, 0, 5], "scale": [2, 2, 2]},
        {"template": "Level", "name": "Plain", "position": [-5, 0, 5]}]}]})"},
  });
  auto w = TowerVolumeCheck::warnings(*content);
  ASSERT_EQ(w.size(), 3u);
  auto has = [](const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; };
  EXPECT_TRUE(has(w[0], "template Boxed, object Boxed")) << w[0];
  EXPECT_TRUE(has(w[0], "reaches 3 ")) << w[0];
  EXPECT_TRUE(has(w[0], "TowerRadius of 2.5")) << w[0];
  EXPECT_TRUE(has(w[1], "template Raised, object Raised")) << w[1];
  EXPECT_TRUE(has(w[1], "reaches 5 ")) << w[1];
  EXPECT_TRUE(has(w[2], "scene Field, object Towers/Big")) << w[2];
  EXPECT_TRUE(has(w[2], "reaches 8 ")) << w[2];
}

TEST(TowerVolumeCheck, TheShippedTowersAgreeWithTheirSearch) {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  EXPECT_EQ(TowerVolumeCheck::warnings(*content), std::vector<std::string>{});
}

}  // namespace
