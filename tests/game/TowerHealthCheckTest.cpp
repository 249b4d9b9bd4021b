/*
 * Loads templates and a scene from JSON text in memory and checks which objects
 * TowerHealthCheck::warnings complains about, without building a world.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/TowerHealthCheck.h"

using namespace sw;

namespace {

// Sound is complete, so neither the template nor its copy in the scene may be named. Barless asks
// for a bar but has none, and Statue carries the tag without a TowerHealth, which makes two
// warnings.
TEST(TowerHealthCheck, WarnsOfTaggedTowersWithoutHealthAndOfMissingBars) {
  auto content = Content::fromFiles({
      {"project.json", R"({"tags": ["DamageableTower"]})"},
      {"assets/a.json", R"({"assets": [{"name": "Cost", "kind": "FloatVariable"}]})"},
      {"templates/Sound.json", R"({"name": "Sound", "tag": "DamageableTower", "components": [
        {"type": "TowerHealth", "IHaveAHealthBar": true, "healthBar": "Bar", "myTowerCost": "Cost", "inGameCurrency": "Cost"}],
        "children": [{"name": "Bar", "components": [{"type": "HealthBar"}]}]})"},
      {"templates/Barless.json", R"({"name": "Barless", "tag": "DamageableTower", "components": [
        {"type": "TowerHealth", "IHaveAHealthBar": true, "myTowerCost": "Cost", "inGameCurrency": "Cost"}]})"},
      {"scenes/Field.json", R"({"objects": [{"name": "Props", "children": [
        {"name": "Statue", "tag": "DamageableTower"}, {"template": "Sound", "name": "Tower"}]}]})"},
  });
  auto w = TowerHealthCheck::warnings(*content);
  // This has to be an ASSERT, since the lines below index into the list. The template's warning
  // comes before the scene's.
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NE(w[0].find("template Barless, object Barless: its TowerHealth shows a health bar"), std::string::npos) << w[0];
  EXPECT_NE(w[1].find("scene Field, object Props/Statue: it is tagged DamageableTower but has no TowerHealth"),
            std::string::npos)
      << w[1];
}

}  // namespace
