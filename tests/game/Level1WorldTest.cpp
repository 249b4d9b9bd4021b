// Level1's shrines, fog areas, woken knight and birds, as shipped, played by its script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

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
  o.seed = 753;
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
  // Each fog area clears after its wave, and the next enemy out comes from the point it hid.
  for (auto [fog, point] : {std::pair{"FogNorthEast clears before wave 2", "(12.0, 12.5)"},
                            std::pair{"FogNorthWest clears before wave 3", "(-12.0, 12.5)"}}) {
    size_t at = out.find(fog);
    ASSERT_NE(at, std::string::npos) << fog << "\n" << out;
    EXPECT_NE(lineWith(out, "out of the pool", at).find(point), std::string::npos) << fog;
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
  EXPECT_EQ(rep["waves"]["allWavesComplete"], true);
  EXPECT_EQ(rep["assets"]["ActiveEnemies"]["RuntimeValue"], 0.0);
  EXPECT_EQ(rep["events"]["PlayerDeath"], 0);
  EXPECT_FLOAT_EQ(rep["assets"]["BulletDamage"]["RuntimeValue"].get<float>(),
                  rep["assets"]["BulletDamage"]["Value"].get<float>() * 1.5f);
  EXPECT_FLOAT_EQ(rep["assets"]["PlayerFireRate"]["RuntimeValue"].get<float>(),
                  rep["assets"]["PlayerFireRate"]["Value"].get<float>() * 0.7f);
  EXPECT_EQ(out, runWorldScript());
}

}  // namespace
