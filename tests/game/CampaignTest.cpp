/*
 * Plays the shipped game headless from its main menu with scripted input, then checks the final
 * report, the log text and the files left in the data folder. Each test makes a temporary folder
 * and hands it to play(), which loads the content, runs the simulator and parses the last line of
 * its output as JSON. The tests read the log through has() where order does not matter, and
 * through chained find() calls where it does. Runs that share a folder share their saves, which is
 * how the first test checks that progress carries over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "../app/TempFolder.h"
#include "engine/app/FileIo.h"
#include "engine/app/NrbfTextStream.h"
#include "engine/content/Content.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

struct Played {
  std::string out;
  nlohmann::json report;
};

// The shipped game from its first screen, headless, on a data folder of its own.
Played play(const std::filesystem::path& data, const std::string& script, double seconds, const std::string& clock = "") {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  SimOptions o;
  o.command = "sim";
  o.seconds = seconds;
  o.dataDir = data.string();
  o.clock = clock;
  // With an empty script no input file is set, so the game is left alone for the whole run.
  if (!script.empty()) o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/" + script;
  std::ostringstream out;
  SimRunner r(*content, o, out);
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
  // void. After a failed run the parsing below still goes ahead.
  EXPECT_EQ(r.run(), 0);
  Played run{out.str(), {}};
  // The report is the last line with text. For "a\n{}\n" the last character that is no newline is
  // at 3, the newline before it at 1, and the text from 2 on is parsed. When the output is a
  // single line there is no earlier newline and parsing starts at 0.
  auto end = run.out.find_last_not_of('\n');
  auto start = run.out.rfind('\n', end);
  run.report = nlohmann::json::parse(run.out.substr(start == std::string::npos ? 0 : start + 1));
  return run;
}

// A plain substring search over the whole output, so it proves neither order nor count.
bool has(const Played& r, const std::string& line) { return r.out.find(line) != std::string::npos; }

TEST(Campaign, TheFirstTwoLevelsWonFromTheMenuOpenTheThirdAndTheNextRunStartsThere) {
  test::TempFolder tmp;
  Played first = play(tmp.path(), "campaign.txt", 245);
  EXPECT_EQ(first.report["scene"], "MainMenu");
  ASSERT_EQ(first.report["analytics"].size(), 2u);
  for (int i : {0, 1}) {
    EXPECT_EQ(first.report["analytics"][i]["event"], "Level Complete");
    EXPECT_EQ(first.report["analytics"][i]["data"]["Level"], i == 0 ? "Level1" : "Level2");
  }
  EXPECT_EQ(first.report["events"]["AllWavesCompleted"], 2);
  EXPECT_EQ(first.report["events"]["PlayerDeath"], 0);
  EXPECT_TRUE(has(first, "Canvas/VictoryPage shown"));
  // Back from the first level the menu is on the level 2 page, back from the second on level 3.
  auto two = first.out.find("MenuCanvas/MainMenuScreen/LevelScroller on page 1");
  // The next search starts at this position, so page 2 has to appear after page 1. If page 1 is
  // missing, that search begins at npos and fails as well.
  EXPECT_NE(two, std::string::npos);
  EXPECT_NE(first.out.find("MenuCanvas/MainMenuScreen/LevelScroller on page 2", two), std::string::npos);
  EXPECT_TRUE(has(first, "quit: the run ends"));
  EXPECT_EQ(first.report["quit"], true);
  EXPECT_EQ(first.report["activeScene"], "MainMenu");
  EXPECT_EQ(first.report["pagesShown"], nlohmann::json::array({"MenuCanvas/MainMenuScreen",
                                                                "MenuCanvas/MainMenuScreen/LevelScroller page 2"}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(fileio::readBytes(tmp / "game_save/unlockedLevels.txt", bytes));
  const std::string text = R"({"boolList":[{"levelName":"Level1","locked":false},{"levelName":"Level2","locked":false},)"
                           R"({"levelName":"Level3","locked":false}]})";
  EXPECT_EQ(bytes, NrbfTextStream::encode(text));
  // The JSON text is 128 characters long and the encoding adds 25 bytes, which makes 153. Adding
  // or renaming a level changes this size.
  EXPECT_EQ(first.report["dataFilesWritten"][0], nlohmann::json({{"name", "game_save/unlockedLevels.txt"}, {"size", 153}}));
  // Level 3 unlocked: every level from now on starts with the third step's souls.
  EXPECT_EQ(first.report["assets"]["PlayerInGameCurrency"]["Value"], 16.0);

  // Same folder, no input, one second: the level 3 page can only come from the save the first run
  // left.
  Played second = play(tmp.path(), "", 1);
  EXPECT_EQ(second.report["pagesShown"][1], "MenuCanvas/MainMenuScreen/LevelScroller page 2");
  EXPECT_EQ(second.report["dataFilesWritten"], nlohmann::json::array());  // reading writes nothing
}

TEST(Campaign, EnergyIsSpentAndRefilledAcrossAClockJumpAndADayGivesAHeart) {
  test::TempFolder tmp;
  Played r = play(tmp.path(), "MainMenu-clock.txt", 66, "2026-03-01T09:00:00");
  const std::string energy = "MenuCanvas/MainMenuScreen/Counters/EnergyTxt: ";
  // Full an hour after the first start; one spent on Play; full again a day on.
  auto full = r.out.find(energy + "\"5\"");
  // Each search starts where the one before ended, so the label must read 5, then 4, then 5 again.
  auto spent = r.out.find(energy + "\"4\"", full);
  auto refilled = r.out.find(energy + "\"5\"", spent);
  EXPECT_NE(full, std::string::npos);
  EXPECT_NE(spent, std::string::npos);
  EXPECT_NE(refilled, std::string::npos);
  EXPECT_TRUE(has(r, "wall clock jumps to 2026-03-02 10:00:58"));
  EXPECT_TRUE(has(r, "hearts remaining = 0"));
  auto heart = r.out.find("MenuCanvas/MainMenuScreen/Counters/HeartsTxt: \"1\"", refilled);
  EXPECT_NE(heart, std::string::npos);
  std::string prefs;
  ASSERT_TRUE(fileio::readText(tmp / "preferences.json", prefs));
  auto p = nlohmann::json::parse(prefs);
  EXPECT_EQ(p["hearts"], 1);
  EXPECT_EQ(p["totalEnergy"], 4);
  // Four seconds after the time the clock jumped to, so the saved date follows the jumped clock
  // and not the one the run began with.
  EXPECT_EQ(p["dateLastHeartGiven"], "2026-03-02 10:01:02");
}

}  // namespace

namespace {

TEST(Campaign, TheMenuPagesTakeSwipesSlidersQualityAndTheLink) {
  test::TempFolder tmp;
  Played r = play(tmp.path(), "MainMenu-settings.txt", 4);
  EXPECT_TRUE(has(r, "MenuCanvas/MainMenuScreen/LevelScroller on page 1"));
  EXPECT_TRUE(has(r, "MenuCanvas/AudioSettingsScreen shown"));
  EXPECT_TRUE(has(r, "open link: https://soulward.example.org/"));
  EXPECT_TRUE(has(r, "MenuCanvas/LoadoutPage shown"));
  EXPECT_TRUE(has(r, "MenuCanvas/LoadoutPage hidden"));
  EXPECT_EQ(r.report["quality"], "Low");
  EXPECT_TRUE(has(r, "MenuCanvas/SettingsScreen/QualityTitle: \"Graphics quality: Low\""));
  EXPECT_EQ(r.report["activeScene"], "MainMenu");  // the covered level's Play was out of reach
  EXPECT_EQ(r.report["pagesShown"], nlohmann::json::array({"MenuCanvas/MainMenuScreen",
                                                            "MenuCanvas/MainMenuScreen/LevelScroller page 1"}));
  std::string prefs;
  ASSERT_TRUE(fileio::readText(tmp / "preferences.json", prefs));
  auto p = nlohmann::json::parse(prefs);
  EXPECT_NEAR(p["MusicVolume"].get<double>(), 0.5, 0.01);
  // The tolerance is far smaller than the value, so a saved 0 fails too, being 0.0001 off.
  EXPECT_NEAR(p["SFXVolume"].get<double>(), 0.0001, 1e-6);  // the slider's lowest: -80 dB
  EXPECT_EQ(p["QualityLevel"], "Low");
}

}  // namespace
