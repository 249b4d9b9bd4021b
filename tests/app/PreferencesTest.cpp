#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/Preferences.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;
using sw::test::TempFolder;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::string s;
  fileio::readText(p, s);
  return s;
}

struct PreferencesTest : ::testing::Test {
  TempFolder tmp;
  std::filesystem::path folder = tmp / "data";
  std::filesystem::path file = folder / Preferences::kFileName;

  // A fresh world each time: what one session sets, the next reads from disk.
  std::unique_ptr<World> session() {
    auto w = std::make_unique<World>(nullptr);
    w->system<App>().setDataFolder(folder);
    return w;
  }
};

TEST_F(PreferencesTest, ValuesSurviveIntoTheNextSession) {
  {
    auto w = session();
    auto& p = w->system<Preferences>();
    p.setInt("coins", 1250);
    p.setInt("negative", -7);
    p.setFloat("volume", 0.1f);
    p.setFloat("whole", 2.0f);
    p.setString("name", "Aria \"the\" brave\n");
    p.setString("gone", "soon");
    p.deleteKey("gone");
    p.setInt("coins", 1300);  // replaces
  }
  auto w = session();
  auto& p = w->system<Preferences>();
  EXPECT_EQ(p.getInt("coins", 0), 1300);
  EXPECT_EQ(p.getInt("negative", 0), -7);
  EXPECT_EQ(p.getFloat("volume", 0), 0.1f);
  EXPECT_EQ(p.getFloat("whole", 0), 2.0f);
  EXPECT_EQ(p.getString("name"), "Aria \"the\" brave\n");
  EXPECT_FALSE(p.hasKey("gone"));
  EXPECT_TRUE(p.hasKey("whole"));

  // Each kind keeps its kind: another kind's getter gives its default.
  EXPECT_EQ(p.getFloat("coins", -1), -1);
  EXPECT_EQ(p.getInt("whole", -1), -1);
  EXPECT_EQ(p.getString("coins", "none"), "none");
  EXPECT_EQ(p.getInt("missing", 42), 42);

  LogCapture log;
  p.setFloat("volume", NAN);
  EXPECT_EQ(p.getFloat("volume"), 0.1f);
  EXPECT_EQ(log.lines().size(), 1u);

  auto doc = nlohmann::json::parse(readAll(file));
  EXPECT_EQ(doc["coins"], 1300);
  EXPECT_EQ(doc["volume"].get<double>(), 0.1);
  EXPECT_FALSE(fileio::exists(fileio::temporaryPathFor(file)));
}

TEST_F(PreferencesTest, CorruptFileIsReportedOnceReadAsEmptyAndKeptUntilSomethingIsSet) {
  std::filesystem::create_directories(folder);
  const std::string corrupt = "{\"coins\": 12, oops";
  std::ofstream(file) << corrupt;

  auto w = session();
  auto& p = w->system<Preferences>();
  LogCapture log;
  EXPECT_FALSE(p.hasKey("coins"));
  EXPECT_EQ(p.getInt("coins", 5), 5);
  p.deleteKey("coins");
  p.deleteAll();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(readAll(file), corrupt);

  p.setInt("coins", 3);
  EXPECT_EQ(nlohmann::json::parse(readAll(file)), nlohmann::json({{"coins", 3}}));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PreferencesTest, UnreadableEntriesAreSkippedAndTheRestKept) {
  std::filesystem::create_directories(folder);
  std::ofstream(file) << R"({"coins": 12, "list": [1, 2], "huge": 99999999999, "name": "x"})";
  auto w = session();
  auto& p = w->system<Preferences>();
  LogCapture log;
  EXPECT_EQ(p.getInt("coins"), 12);
  EXPECT_EQ(p.getString("name"), "x");
  EXPECT_FALSE(p.hasKey("list"));
  EXPECT_FALSE(p.hasKey("huge"));
  EXPECT_EQ(log.lines().size(), 1u);

  // A top-level value that is not an object counts as corrupt.
  std::ofstream(file) << "[1, 2, 3]";
  auto w2 = session();
  EXPECT_FALSE(w2->system<Preferences>().hasKey("coins"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PreferencesTest, WithoutADataFolderNothingIsWritten) {
  World w{nullptr};
  auto& p = w.system<Preferences>();
  p.setInt("coins", 9);
  p.setString("name", "x");
  EXPECT_EQ(p.getInt("coins"), 9);
  EXPECT_TRUE(p.filePath().empty());
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndTheValueKeptInMemory) {
  std::ofstream(tmp / "data") << "a file, not a folder";
  auto w = session();
  auto& p = w->system<Preferences>();
  LogCapture log;
  p.setInt("coins", 4);
  EXPECT_EQ(p.getInt("coins"), 4);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

}  // namespace
