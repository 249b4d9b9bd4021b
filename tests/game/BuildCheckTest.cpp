/*
 * Gives BuildCheck a small project held in memory and checks that it warns once for each of three
 * setups in which a tower could not be bought, and stays silent about the rest.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/BuildCheck.h"

using namespace sw;

namespace {

TEST(BuildCheck, WarnsOfSquaresAndButtonsWhoseBuysWouldBeRefused) {
  // Good has both square components and Buy names a template with a SlowTower, so neither is
  // reported, nor is Marker, which has the Ground tag but no components. Half lacks
  // ActiveEnviromentSquare, BuyRock names a template with only a collider, and the Button of
  // Unbound has no onClick to name one.
  auto content = Content::fromFiles({
      {"project.json", R"({"tags": ["Ground", "Player"]})"},
      {"assets/a.json", R"({"assets": [{"name": "Cost", "kind": "FloatVariable"},
        {"name": "Tag", "kind": "StringVariable", "Value": "Player"}]})"},
      {"templates/Tower.json", R"({"name": "Tower", "components": [{"type": "SlowTower"},
        {"type": "TowerHealth", "myTowerCost": "Cost", "inGameCurrency": "Cost"}]})"},
      {"templates/Rock.json", R"({"name": "Rock", "components": [{"type": "BoxCollider"}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Good", "tag": "Ground", "components": [{"type": "BoxCollider"}, {"type": "SetAreaUnbuildable"},
          {"type": "ActiveEnviromentSquare"}]},
        {"name": "Half", "tag": "Ground", "components": [{"type": "BoxCollider"}, {"type": "SetAreaUnbuildable"}]},
        {"name": "Marker", "tag": "Ground"},
        {"name": "Panel", "children": [
          {"name": "Buy", "components": [{"type": "Button", "onClick": [{"target": "Panel/Buy", "call": "BuyTowerButton.BuyTower", "arg": {"template": "Tower"}}]},
            {"type": "BuyTowerButton", "PlayerInGameCurrency": "Cost", "TagOfObjectPurchasingTower": "Tag", "myTowerCost": "Cost"}]},
          {"name": "BuyRock", "components": [{"type": "Button", "onClick": [{"target": "Panel/BuyRock", "call": "BuyTowerButton.BuyTower", "arg": {"template": "Rock"}}]},
            {"type": "BuyTowerButton", "PlayerInGameCurrency": "Cost", "TagOfObjectPurchasingTower": "Tag", "myTowerCost": "Cost"}]},
          {"name": "Unbound", "components": [{"type": "Button"},
            {"type": "BuyTowerButton", "PlayerInGameCurrency": "Cost", "TagOfObjectPurchasingTower": "Tag", "myTowerCost": "Cost"}]}]}
      ]})"},
  });
  auto w = BuildCheck::warnings(*content);
  // Must be fatal, since the lines below index up to w[2]. The warnings are expected in scene
  // order, and the count also proves that the good objects raised none.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NE(w[0].find("scene Field, object Half: ground square Half has no ActiveEnviromentSquare"),
            std::string::npos)
      << w[0];
  EXPECT_NE(w[1].find("object Panel/BuyRock: tower template Rock has no tower kind"), std::string::npos)
      << w[1];
  EXPECT_NE(w[2].find("object Panel/Unbound: no tower template to build"), std::string::npos) << w[2];
}

}  // namespace
