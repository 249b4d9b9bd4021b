// The second and third levels are won by their defend scripts as a player would win them:
// towers built, the hero fighting through bows and guns, the victory page and the unlock saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/content/Content.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

TEST(LaterLevels, EachDefendScriptWinsItsLevelAndSavesTheUnlock) {
  struct Case {
    const char* scene;
    size_t unlocks;  // the entry its end unlocks
    double seconds;  // just past the victory page
  };
  for (const Case& k : {Case{"Level2", 2, 140}, Case{"Level3", 2, 145}}) {
    // Fresh assets for each level, as a run of the game has.
    auto c = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
    SimOptions o;
    o.command = "sim";
    o.scene = k.scene;
    o.seconds = k.seconds;
    o.seed = 7;
    o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/" + k.scene + "-defend.txt";
    std::ostringstream out;
    SimRunner r(*c, o, out);
    ASSERT_EQ(r.run(), 0) << k.scene;
    const std::string text = out.str();
    auto end = text.find_last_not_of('\n');
    auto rep = nlohmann::json::parse(text.substr(text.rfind('\n', end) + 1));
    SCOPED_TRACE(k.scene);
    EXPECT_EQ(rep["events"]["PlayerDeath"], 0);
    EXPECT_EQ(rep["events"]["AllWavesCompleted"], 1);
    ASSERT_EQ(rep["analytics"].size(), 1u);
    EXPECT_EQ(rep["analytics"][0]["event"], "Level Complete");
    EXPECT_EQ(rep["analytics"][0]["data"]["Level"], k.scene);
    EXPECT_GT(rep["analytics"][0]["data"]["Health Remaining"].get<double>(), 0);
    EXPECT_NE(std::find(rep["pagesShown"].begin(), rep["pagesShown"].end(), "Canvas/VictoryPage"),
              rep["pagesShown"].end());
    EXPECT_EQ(rep["assets"]["UnlockedLevels"][k.unlocks]["locked"], false);
    EXPECT_EQ(rep["dataFilesWritten"][0]["name"], "game_save/unlockedLevels.txt");
    // The towers were built with souls, and bows and guns fought back.
    for (const char* line : {"made DamageTower at", "made PlagueTower at", "made RangeTower at", "sound ArcherAttack",
                             "sound CanoneerAttack", "made CannonBlast at"})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const char* kind : {"Archer", "DwarfCannoneer"}) EXPECT_EQ(rep["pools"][kind]["active"], 0) << kind;
    EXPECT_EQ(text.find("warning:"), std::string::npos);
  }
}

}  // namespace
