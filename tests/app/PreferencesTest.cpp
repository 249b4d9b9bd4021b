/*
 * Checks typed preferences kept as one JSON object in the data folder. Each session() builds a new
 * World over the same folder, so values can pass from one to the next only through the file. The
 * tests follow that file through normal use, damage, refused values and saves that fail, comparing
 * its content with what the getters return. LogCapture objects are created just before the calls
 * whose reports are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "LogText.h"
#include "TempFolder.h"
#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/Preferences.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;
using sw::test::mentions;
using sw::test::TempFolder;

namespace {

// Does not report a failed read; the caller's comparison has to notice it.
std::string readAll(const std::filesystem::path& p) {
  std::string s;
  fileio::readText(p, s);
  return s;
}

// The members are initialized in this order, each from the one before. file does not follow a
// later change of folder, so a test that moves one must set both. The folder itself is not created
// here.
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
    // The inner scope destroys the first world before the second one reads the file.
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

  // A NaN is refused with one log line and the earlier value stays.
  LogCapture log;
  p.setFloat("volume", NAN);
  EXPECT_EQ(p.getFloat("volume"), 0.1f);
  EXPECT_EQ(log.lines().size(), 1u);

  auto doc = nlohmann::json::parse(readAll(file));
  EXPECT_EQ(doc["coins"], 1300);
  // The file holds the short decimal 0.1; the float simply widened to a double would read
  // 0.10000000149 and fail this comparison.
  EXPECT_EQ(doc["volume"].get<double>(), 0.1);
  EXPECT_FALSE(fileio::exists(fileio::temporaryPathFor(file)));
}

TEST_F(PreferencesTest, BadFilesGiveWhatCanBeReadAndAreKeptAsideBeforeTheFirstChange) {
  // `kept` is what the file still gives: each member's JSON kind says which getter must return it.
  struct Case {
    const char* name;
    std::string text;
    nlohmann::json kept;
    // Keys present in the text that must be absent after loading.
    std::vector<std::string> dropped;
    std::optional<LogLevel> report;  // none: the file was read whole
  };
  using J = nlohmann::json;
  // Damage has two degrees. Text that does not parse, or is not an object, gives nothing at all,
  // even for members that look sound, and is an Error. A valid object loses only the members whose
  // kind or size does not fit, with a Warning. The limits are those of a 32-bit int and a float:
  // -2147483648 is kept and -2147483649 dropped, and 1e39 is dropped alone, while 1e999 does not
  // even fit a double and costs the whole file.
  const Case cases[] = {
      {"whole",
       R"({"coins": 12, "volume": 0.5, "name": "x", "min": -2147483648})",
       J{{"coins", 12}, {"volume", 0.5}, {"name", "x"}, {"min", -2147483648}},
       {},
       std::nullopt},
      {"NaN as a text is a text", R"({"volume": "NaN"})", J{{"volume", "NaN"}}, {}, std::nullopt},
      {"truncated", R"({"coins": 12, "volume": 0.)", J::object(), {"coins"}, LogLevel::Error},
      {"empty", "", J::object(), {}, LogLevel::Error},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), J::object(), {}, LogLevel::Error},
      {"not UTF-8", "{\"name\": \"\xff\"}", J::object(), {"name"}, LogLevel::Error},
      {"not an object", "[1, 2, 3]", J::object(), {}, LogLevel::Error},
      {"NaN spelled out",
       R"({"coins": 12, "volume": NaN})",
       J::object(),
       {"coins", "volume"},
       LogLevel::Error},
      {"Infinity spelled out",
       R"({"coins": 12, "volume": Infinity})",
       J::object(),
       {"coins"},
       LogLevel::Error},
      {"-Infinity spelled out", R"({"volume": -Infinity})", J::object(), {"volume"}, LogLevel::Error},
      {"a number past a double",
       R"({"coins": 12, "volume": 1e999})",
       J::object(),
       {"coins"},
       LogLevel::Error},
      {"wrong types",
       R"({"coins": 12, "list": [1, 2], "flag": true, "none": null, "nested": {"a": 1}})",
       J{{"coins", 12}},
       {"list", "flag", "none", "nested"},
       LogLevel::Warning},
      {"huge numbers",
       R"({"coins": 12, "int": 99999999999, "uint": 18446744073709551615, "low": -2147483649, "float": 1e39,
           "negfloat": -3.5e38})",
       J{{"coins", 12}},
       {"int", "uint", "low", "float", "negfloat"},
       LogLevel::Warning},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case keeps a file set aside by one case from showing up in the next.
    folder = tmp / ("case" + std::to_string(n++));
    file = folder / Preferences::kFileName;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(fileio::writeAtomic(file, c.text));

    // The file is read on first use: the App's look for a stored quality level when the data
    // folder is set.
    LogCapture log;
    auto w = session();
    auto& p = w->system<Preferences>();
    // The key must be absent for the setInt below to be a real change that writes.
    EXPECT_FALSE(p.hasKey("fresh"));
    for (auto& [key, v] : c.kept.items()) {
      ASSERT_TRUE(p.hasKey(key)) << key;
      if (v.is_number_integer())
        EXPECT_EQ(p.getInt(key, -1), v.get<int>()) << key;
      else if (v.is_number_float())
        EXPECT_EQ(p.getFloat(key, -1), v.get<float>()) << key;
      else
        EXPECT_EQ(p.getString(key), v.get<std::string>()) << key;
    }
    for (auto& key : c.dropped) EXPECT_FALSE(p.hasKey(key)) << key;
    if (c.report) {
      // ASSERT, because the next line reads the first entry.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, *c.report);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
    // Reading never writes.
    EXPECT_EQ(readAll(file), c.text);
    // Loading alone sets nothing aside; that waits for the first change.
    EXPECT_FALSE(fileio::exists(folder / Preferences::kCorruptFileName));

    p.setInt("fresh", 1);
    // What could be read must survive the rewrite: "wrong types" ends as coins 12 and fresh 1.
    // Comparing parsed JSON leaves layout and member order out of it.
    auto expected = c.kept;
    expected["fresh"] = 1;
    EXPECT_EQ(nlohmann::json::parse(readAll(file)), expected);
    if (c.report)
      EXPECT_EQ(readAll(folder / Preferences::kCorruptFileName), c.text);
    else
      EXPECT_FALSE(fileio::exists(folder / Preferences::kCorruptFileName));
  }
}

TEST_F(PreferencesTest, OnlyTheLatestCorruptFileIsKeptAndNothingIsWrittenWhileItCannotBe) {
  std::filesystem::create_directories(folder);
  auto aside = folder / Preferences::kCorruptFileName;
  // The second round finds the first round's copy already there and has to replace it.
  for (std::string corrupt : {"first {", "second {"}) {
    ASSERT_TRUE(fileio::writeAtomic(file, corrupt));
    LogCapture log;
    auto w = session();
    auto& p = w->system<Preferences>();
    p.deleteKey("coins");
    p.deleteAll();  // nothing was readable, so nothing changes and the file stays
    EXPECT_EQ(readAll(file), corrupt);
    // Only the first of these two writes may set the file aside. Doing so again on the second
    // would put the good file, with coins 3, over the corrupt copy.
    p.setInt("coins", 3);
    p.setInt("coins", 4);
    EXPECT_EQ(readAll(aside), corrupt);
    EXPECT_EQ(nlohmann::json::parse(readAll(file)), nlohmann::json({{"coins", 4}}));
    EXPECT_EQ(mentions(log, "is corrupt"), 1);
    EXPECT_EQ(mentions(log, "was kept as"), 1);
  }

  // Where it cannot be set aside, the unreadable file is not replaced.
  std::filesystem::remove(aside);
  // A folder that is not empty stands under the name for the copy, so the corrupt file cannot be
  // moved there.
  std::filesystem::create_directories(aside / "in the way");
  ASSERT_TRUE(fileio::writeAtomic(file, "third {"));
  LogCapture log;
  auto w = session();
  auto& p = w->system<Preferences>();
  p.setInt("coins", 5);
  // The value still counts for this session, although the file keeps its old text.
  EXPECT_EQ(p.getInt("coins"), 5);
  EXPECT_EQ(readAll(file), "third {");
  EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}

TEST_F(PreferencesTest, WhatTheFileCannotHoldIsRefused) {
  auto w = session();
  auto& p = w->system<Preferences>();
  p.setFloat("volume", 0.25f);
  p.setString("name", "Aria");
  LogCapture log;
  // Three floats, one text that is not UTF-8 and one key that breaks off inside a UTF-8 character
  // make the five warnings. JSON has no form for any of them.
  for (float bad : {NAN, INFINITY, -INFINITY}) p.setFloat("volume", bad);
  p.setString("name", "\xff\xfe");
  p.setInt("\xc3", 1);
  EXPECT_EQ(log.lines().size(), 5u);
  for (auto& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Warning);
  EXPECT_EQ(p.getFloat("volume"), 0.25f);
  EXPECT_EQ(p.getString("name"), "Aria");
  EXPECT_FALSE(p.hasKey("\xc3"));
  // 0.25 is exact in binary, so the float and the double compare equal.
  EXPECT_EQ(nlohmann::json::parse(readAll(file)), nlohmann::json({{"name", "Aria"}, {"volume", 0.25}}));
}

TEST_F(PreferencesTest, WithoutADataFolderNothingIsWritten) {
  // Built without session(), so no data folder is ever set and values live in memory only.
  World w{nullptr};
  auto& p = w.system<Preferences>();
  p.setInt("coins", 9);
  p.setString("name", "x");
  EXPECT_EQ(p.getInt("coins"), 9);
  EXPECT_TRUE(p.filePath().empty());
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndTheValueKeptInMemory) {
  // A regular file takes the name of the fixture's data folder, so the folder cannot be made and
  // the save fails.
  std::ofstream(tmp / "data") << "a file, not a folder";
  auto w = session();
  auto& p = w->system<Preferences>();
  // Starts after session(), so the one line counted comes from the failed save.
  LogCapture log;
  p.setInt("coins", 4);
  EXPECT_EQ(p.getInt("coins"), 4);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

}  // namespace

namespace {

TEST_F(PreferencesTest, SettingAValueItAlreadyHoldsWritesNothing) {
  auto w = session();
  auto& p = w->system<Preferences>();
  p.setFloat("volume", 0.5f);
  p.setString("when", "noon");
  // Each changing set saves at once, so two sets make two writes.
  ASSERT_EQ(p.writes(), 2);
  std::filesystem::remove(file);  // a write would bring it back
  p.setFloat("volume", 0.5f);
  p.setString("when", "noon");
  EXPECT_EQ(p.writes(), 2);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Another kind under the same key is a change.
  p.setInt("volume", 0);
  EXPECT_EQ(p.writes(), 3);
  EXPECT_NE(readAll(file).find("\"volume\": 0"), std::string::npos);
}

}  // namespace
