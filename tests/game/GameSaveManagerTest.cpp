/*
 * Checks how the game's save manager keeps the level unlock list on disk and turns that list into
 * the player's starting souls. The tests build a one-scene project from strings, load it, and then
 * work on the list asset, the souls asset and the save file. Save tests call the manager and
 * compare its return value, the list and the file's bytes; souls tests read an amount worked out
 * as the scene loads.
 */
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/NrbfTextStream.h"
#include "engine/core/Log.h"
#include "game/core/BoolVariableList.h"
#include "game/core/FloatVariable.h"
#include "game/meta/GameSaveManager.h"

using namespace sw;
using namespace sw::test;

namespace {

// `levels` is spliced in unquoted, so it has to be a JSON array already. The three numbers count
// levels from 1: with for4 at 2, boolList[1] decides whether the souls reach 4.
std::map<std::string, std::string> saverFiles(const std::string& levels, int for4 = 2, int for6 = 4, int for8 = 6) {
  return {
      {"assets/meta.json", R"({"assets": [
        {"name": "Levels", "kind": "BoolVariableList", "boolList": )" +
                               levels + R"(},
        {"name": "Souls", "kind": "FloatVariable", "Value": 0}]})"},
      {"scenes/Menu.json", R"({"objects": [{"name": "Saver", "components": [{"type": "GameSaveManager",
        "unlockedLevels": "Levels", "playerCurrency": "Souls", "levelNeededUnlockedFor4Souls": )" +
                               std::to_string(for4) + R"(, "levelNeededUnlockedFor6Souls": )" + std::to_string(for6) +
                               R"(, "levelNeededUnlockedFor8Souls": )" + std::to_string(for8) + "}]}]}"},
  };
}

std::string levelsJson(const std::vector<bool>& locked) {
  std::string out = "[";
  for (size_t i = 0; i < locked.size(); ++i)
    out += std::string(i ? "," : "") + R"({"levelName": "L)" + std::to_string(i + 1) +
           R"(", "locked": )" + (locked[i] ? "true" : "false") + "}";
  return out + "]";
}

// The base class is built before tmp, so the data folder can only be set in the constructor's
// body. That comes ahead of loadSceneNow, so that the manager starts with the temporary folder.
struct Saver : GameWorld {
  TempFolder tmp;
  explicit Saver(const std::string& levels, int for4 = 2, int for6 = 4, int for8 = 6)
      : GameWorld(saverFiles(levels, for4, for6, for8)) {
    world->system<App>().setDataFolder(tmp.path());
    world->loadSceneNow("Menu");
  }
  GameSaveManager& saver() { return *GameSaveManager::instance; }
  BoolVariableList& list() { return asset<BoolVariableList>("Levels"); }
  std::filesystem::path file() { return tmp / "game_save/unlockedLevels.txt"; }
  std::vector<std::uint8_t> fileBytes() {
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(fileio::readBytes(file(), b));
    return b;
  }
  // A failed ASSERT leaves this helper only; the calling test runs on, already marked as failed.
  void writeFile(const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(fileio::createDirectories(tmp / "game_save"));
    ASSERT_TRUE(fileio::writeAtomic(file(), bytes));
  }
};

std::vector<std::uint8_t> streamOf(const std::string& text) { return NrbfTextStream::encode(text); }

TEST(GameSaveManager, WritesTheUnlockListAsTheExactStreamAndReadsItBack) {
  Saver s(R"([{"levelName": "A", "locked": false}, {"levelName": "B", "locked": true}])");
  EXPECT_FALSE(s.saver().IsSaveFile());
  EXPECT_FALSE(s.saver().DoesSaveFileExist("unlockedLevels"));
  ASSERT_TRUE(s.saver().SaveGame(s.list(), "unlockedLevels"));
  EXPECT_TRUE(s.saver().IsSaveFile());
  // Compared byte for byte, so the key order and the lack of spaces count as part of the format.
  const std::string text = R"({"boolList":[{"levelName":"A","locked":false},{"levelName":"B","locked":true}]})";
  EXPECT_EQ(s.fileBytes(), streamOf(text));

  // Both a lock and the length change in memory, so the checks pass only if the load locks B again
  // and drops C.
  s.list().boolList[1].locked = false;
  s.list().boolList.push_back({"C", false});
  ASSERT_TRUE(s.saver().LoadGame(s.list(), "unlockedLevels"));
  ASSERT_EQ(s.list().boolList.size(), 2u);
  EXPECT_EQ(s.list().boolList[0].levelName, "A");
  EXPECT_FALSE(s.list().boolList[0].locked);
  EXPECT_TRUE(s.list().boolList[1].locked);
}

// LoadGame has to refuse a bad file as a whole. The list in memory differs from the good text in
// length, names and locks, so a partly applied load would show.
TEST(GameSaveManager, ADamagedFileLeavesTheListAndTheFileAsTheyWere) {
  const std::string good = R"({"boolList":[{"levelName":"A","locked":false},{"levelName":"B","locked":false}]})";
  auto whole = streamOf(good);
  auto padded = whole;
  padded.push_back(0);
  auto wrongHeader = whole;
  wrongHeader[9] = 2;  // major version
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The first five cases damage the stream itself; the other five are whole streams around text
  // that can't be used.
  std::vector<Case> cases = {
      {"truncated", std::vector<std::uint8_t>(whole.begin(), whole.end() - 10)},
      {"padded", padded},
      {"wrong header", wrongHeader},
      {"garbage", {'h', 'e', 'l', 'l', 'o', 0xFF, 0x00, 0x13}},
      {"empty", {}},
      {"not JSON", streamOf("{\"boolList\":[")},
      {"not an object", streamOf("[1,2]")},
      {"a locked flag of the wrong kind", streamOf(R"({"boolList":[{"levelName":"A","locked":"no"}]})")},
      {"a list of the wrong kind", streamOf(R"({"boolList":{"levelName":"A"}})")},
      {"text not UTF-8", streamOf("{\"boolList\":[{\"levelName\":\"\xC3\",\"locked\":false}]}")},
  };
  for (auto& c : cases) {
    Saver s(levelsJson({false, true, true}));
    s.writeFile(c.bytes);
    EXPECT_FALSE(s.saver().LoadGame(s.list(), "unlockedLevels")) << c.what;
    ASSERT_EQ(s.list().boolList.size(), 3u) << c.what;
    EXPECT_TRUE(s.list().boolList[1].locked) << c.what;
    EXPECT_EQ(s.list().boolList[0].levelName, "L1") << c.what;
    EXPECT_EQ(s.fileBytes(), c.bytes) << c.what;

    // The next save keeps the unreadable file aside instead of writing over it.
    ASSERT_TRUE(s.saver().SaveGame(s.list(), "unlockedLevels")) << c.what;
    // The case's own bytes are expected here, so even the empty file has to be set aside.
    std::vector<std::uint8_t> aside;
    EXPECT_TRUE(fileio::readBytes(s.tmp / "game_save/unlockedLevels.txt.corrupt", aside)) << c.what;
    EXPECT_EQ(aside, c.bytes) << c.what;
  }
}

// A load doesn't merge by name: L3 and L4 are gone afterwards, not left locked.
TEST(GameSaveManager, AShorterListInTheFileReplacesTheWholeList) {
  Saver s(levelsJson({false, true, true, true}));
  s.writeFile(streamOf(R"({"boolList":[{"levelName":"L1","locked":false},{"levelName":"L2","locked":false}]})"));
  ASSERT_TRUE(s.saver().LoadGame(s.list(), "unlockedLevels"));
  ASSERT_EQ(s.list().boolList.size(), 2u);
  EXPECT_FALSE(s.list().boolList[1].locked);
}

// The byte FF can't occur in UTF-8, so U+FFFD, bytes EF BF BD, takes its place and the save still
// succeeds. Clearing the name first means the expected text can only come from the file.
TEST(GameSaveManager, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  Saver s(levelsJson({false}));
  s.list().boolList[0].levelName = "Bad\xFFName";
  ASSERT_TRUE(s.saver().SaveGame(s.list(), "unlockedLevels"));
  s.list().boolList[0].levelName.clear();
  ASSERT_TRUE(s.saver().LoadGame(s.list(), "unlockedLevels"));
  EXPECT_EQ(s.list().boolList[0].levelName, "Bad\xEF\xBF\xBDName");
}

// A threshold n looks at entry n - 1, and the highest unlocked step wins. With 2, 4 and 6 and the
// first four levels unlocked, entries 1 and 3 are open and entry 5 is locked, which gives 6.
TEST(GameSaveManager, StartingSoulsFollowTheUnlockThresholds) {
  struct Case {
    std::vector<bool> locked;
    int for4, for6, for8;
    float souls;
  };
  for (const Case& c : {
           Case{{false, false, false, false, true, true}, 2, 4, 6, 6},
           Case{{false, true, true, true, true, true}, 2, 4, 6, 2},
           Case{{false, false, true, true, true, true}, 2, 4, 6, 4},
           Case{{false, false, false, false, false, false}, 2, 4, 6, 8},
           // A threshold past the list is skipped, not read out of bounds.
           Case{{false, false, false}, 2, 9, 40, 4},
       }) {
    Saver s(levelsJson(c.locked), c.for4, c.for6, c.for8);
    EXPECT_EQ(s.asset<FloatVariable>("Souls").Value, c.souls);
    EXPECT_EQ(s.asset<FloatVariable>("Souls").RuntimeValue, c.souls);
  }
}

TEST(GameSaveManager, TheLevelDataCanPriceTheStepsOtherwise) {
  auto files = saverFiles(levelsJson({false, false, true, true}));
  auto& scene = files["scenes/Menu.json"];
  // Replacing zero characters inserts the two keys. The second level is unlocked and the fourth is
  // locked, so the first step's 12 applies, not the base of 10.
  scene.replace(scene.find("\"playerCurrency\""), 0, R"("startingSouls": 10, "startingSoulsAtFirstStep": 12, )");
  GameWorld g(files);
  g.world->loadSceneNow("Menu");
  EXPECT_EQ(g.asset<FloatVariable>("Souls").Value, 12);
}

// The copy must work out the souls from the list as it now stands before it goes. Unlocking entry
// 3 meets the threshold of 4 and lifts the souls from 4 to 6, although entry 2 is still locked.
TEST(GameSaveManager, ASecondCopySetsTheSoulsThenGoes) {
  Saver s(levelsJson({false, false, true, true, true, true}));
  GameSaveManager* first = &s.saver();
  EXPECT_EQ(s.asset<FloatVariable>("Souls").Value, 4);
  s.list().boolList[3].locked = false;
  s.world->loadScene("Menu");
  // loadScene only asks for the load; the steps carry it out and let the copy go before the count.
  s.world->step(0.02f);
  s.world->step(0.02f);
  EXPECT_EQ(GameSaveManager::instance.get(), first);
  EXPECT_EQ(s.asset<FloatVariable>("Souls").Value, 6);
  std::vector<GameSaveManager*> all;
  s.world->findAll(all, true);
  EXPECT_EQ(all.size(), 1u);
}

// Memory starts with L3 locked while the file has it unlocked. Without the read before the save,
// the file would be rewritten with L3 locked and that unlock lost.
TEST(GameSaveManager, ALevelSaveWithoutTheMenuKeepsTheUnlocksOnDisk) {
  Saver s(levelsJson({false, true, true, true}));
  s.writeFile(streamOf(R"({"boolList":[{"levelName":"L1","locked":false},{"levelName":"L2","locked":false},)"
                       R"({"levelName":"L3","locked":false},{"levelName":"L4","locked":true}]})"));
  s.saver().LoadIfNotYetRead(s.list(), "unlockedLevels");
  s.list().boolList[1].locked = false;
  ASSERT_TRUE(s.saver().SaveGame(s.list(), "unlockedLevels"));
  EXPECT_FALSE(s.list().boolList[2].locked);
  // Read once in the run: later calls keep what the run has changed.
  s.list().boolList[3].locked = false;
  // The file saved above still has L4 locked, so a second read would lock it again.
  s.saver().LoadIfNotYetRead(s.list(), "unlockedLevels");
  EXPECT_FALSE(s.list().boolList[3].locked);
}

}  // namespace

namespace {

TEST(GameSaveManager, AFailedWriteIsReportedAndLeavesNoFile) {
  Saver s(levelsJson({false, true}));
  // Something in the way of the save folder.
  ASSERT_TRUE(fileio::writeAtomic(s.tmp / "game_save", std::string_view("not a folder")));
  // The capture starts after the setup, so that the count of one line covers the save alone.
  LogCapture cap;
  EXPECT_FALSE(s.saver().SaveGame(s.list(), "unlockedLevels"));
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].level, LogLevel::Error);
  EXPECT_NE(cap.lines()[0].text.find("unlockedLevels is not saved"), std::string::npos) << cap.lines()[0].text;
  EXPECT_FALSE(s.saver().DoesSaveFileExist("unlockedLevels"));
}

}  // namespace
