// Level1's shrines, fog areas, woken knight and birds, as shipped, played by its script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/content/Content.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

std::string runWorldScript() {
  auto c = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.seconds = 60;
  o.seed = 844;
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-world.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  EXPECT_EQ(r.run(), 0);
  return out.str();
}

// The first line at or after `from` that contains `part`, whole; empty when there is none.
std::string lineWith(const std::string& text, const std::string& part, size_t from = 0) {
  size_t at = text.find(part, from);
  if (at == std::string::npos) return {};
  size_t start = text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\n', at) - start);
}

TEST(Level1World, ShrinesFogKnightAndBirdsShowInTheScriptedRunAndEveryWaveIsCleared) {
  const std::string out = runWorldScript();
  // Each fog area clears after its wave, and an enemy comes out of the point it hid: the first
  // wave's the very next one; the second's may be drawn a little later, as level-up choices draw
  // from the same random numbers as the spawner.
  for (auto [fog, point, next] : {std::tuple{"FogNorthEast clears before wave 2", "(12.0, 12.5)", true},
                                  std::tuple{"FogNorthWest clears before wave 3", "(-12.0, 12.5)", false}}) {
    size_t at = out.find(fog);
    ASSERT_NE(at, std::string::npos) << fog << "\n" << out;
    // Every pool key shows in the trace, so the enemy is looked for among all that come out.
    if (next) {
      EXPECT_NE(lineWith(out, "Barbarian out of the pool", at).find(point), std::string::npos) << fog;
    } else {
      EXPECT_NE(out.find(std::string("out of the pool at ") + point, at), std::string::npos) << fog;
    }
    EXPECT_NE(out.find("sound FogClear", at), std::string::npos) << fog;
  }
  EXPECT_NE(out.find("AmbushKnight wakes", out.find("FogNorthWest clears")), std::string::npos);
  // Power-ups taken from a shrine change their number while the hero carries them.
  EXPECT_NE(out.find("ShrineWest: the hero takes PowerupDamage"), std::string::npos);
  EXPECT_NE(out.find("ShrineWest: the hero takes PowerupFireRate"), std::string::npos);
  EXPECT_NE(out.find("Bird out of the pool"), std::string::npos);
  EXPECT_NE(out.find("sound BirdScreech"), std::string::npos);  // a bird winding up its charge

  auto end = out.find_last_not_of('\n');
  auto rep = nlohmann::json::parse(out.substr(out.rfind('\n', end) + 1));
  // The three waves of walkers, knights and birds are cleared; the ranged ones come after.
  EXPECT_EQ(rep["assets"]["NextWave"]["RuntimeValue"], 3);
  EXPECT_EQ(rep["events"]["PlayerDeath"], 0);
  // Each power-up multiplies its number as it is taken (upgrades chosen later add to it).
  for (auto [take, change] :
       {std::pair{"ShrineWest: the hero takes PowerupDamage", "BulletDamage = {\"Value\":14.0,\"RuntimeValue\":21.0}"},
        std::pair{"ShrineWest: the hero takes PowerupFireRate", "PlayerFireRate = {\"Value\":0.25,\"RuntimeValue\":0.175}"}}) {
    size_t at = out.find(take);
    ASSERT_NE(at, std::string::npos) << take;
    EXPECT_NE(lineWith(out, "] ", out.find('\n', at)).find(change), std::string::npos) << take;
  }
  EXPECT_EQ(out, runWorldScript());
}

}  // namespace
