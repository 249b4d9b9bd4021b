/*
 * Sends events through a World's Analytics system and checks them in two places: the list in
 * memory and the log in the app's data folder. Tests that need the file call setDataFolder on the
 * App system before the first event, then read the log back as text, as parsed JSON or through
 * AnalyticsLog::read. Together they fix the rules of the log: one record per line, existing bytes
 * left alone on append, damaged records skipped, and a size limit with one older file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "LogText.h"
#include "TempFolder.h"
#include "engine/app/Analytics.h"
#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;
using sw::test::mentions;
using sw::test::TempFolder;

namespace {

// A last line without a line break is returned like the others, so the count alone does not show
// that a record was ended properly.
std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Times come from the world's steps, not from a clock: two steps of 0.25 put the second event at
// exactly 0.5. The refused event with an empty name logs one line and leaves no entry, so two
// events remain.
TEST(AnalyticsTest, EventsAreKeptInOrderWithGameTimeAndData) {
  World world{nullptr};
  auto& a = world.system<Analytics>();
  EXPECT_TRUE(a.customEvent("level_start", {{"level", 3}, {"mode", "story"}}));
  world.step(0.25f);
  world.step(0.25f);
  EXPECT_TRUE(a.customEvent("wave_end", {{"wave", 2}, {"health", 0.75f}, {"perfect", false}}));
  {
    LogCapture log;
    EXPECT_FALSE(a.customEvent(""));
    EXPECT_EQ(log.lines().size(), 1u);
  }

  ASSERT_EQ(a.events().size(), 2u);
  EXPECT_EQ(a.events()[0].name, "level_start");
  EXPECT_DOUBLE_EQ(a.events()[0].time, 0.0);
  EXPECT_EQ(a.events()[0].data.at("mode").as<std::string>(), "story");
  EXPECT_EQ(a.events()[1].name, "wave_end");
  EXPECT_DOUBLE_EQ(a.events()[1].time, 0.5);
  EXPECT_TRUE(a.events()[1].data.at("perfect").is<bool>());
  EXPECT_EQ(a.events()[1].data.at("health").as<float>(), 0.75f);
}

TEST(AnalyticsTest, EachEventIsOneJsonLineInTheDataFolder) {
  TempFolder tmp;
  auto folder = tmp / "profile";  // not there yet: made on the first event
  World world{nullptr};
  world.system<App>().setDataFolder(folder);
  auto& a = world.system<Analytics>();
  auto file = folder / Analytics::kFileName;

  a.customEvent("level_start", {{"level", 3}, {"mode", "story"}});
  // Flushed per event: the line is on disk before the next one comes.
  ASSERT_EQ(fileLines(file).size(), 1u);
  // Compared as raw text, which also fixes the order of the keys and the 0.0 form of a whole time.
  EXPECT_EQ(fileLines(file)[0], R"({"event":"level_start","time":0.0,"data":{"level":3,"mode":"story"}})");

  world.step(0.25f);
  // The quote contains a line break, which must be escaped in the file or the count of three lines
  // below would be wrong.
  a.customEvent("wave_end", {{"wave", 2}, {"health", 0.1f}, {"perfect", true}, {"quote", "say \"hi\"\n"}});
  a.customEvent("quit");
  auto lines = fileLines(file);
  ASSERT_EQ(lines.size(), 3u);
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["event"], "wave_end");
  EXPECT_DOUBLE_EQ(second["time"].get<double>(), 0.25);
  EXPECT_EQ(second["data"]["wave"], 2);
  EXPECT_EQ(second["data"]["perfect"], true);
  EXPECT_EQ(second["data"]["quote"], "say \"hi\"\n");
  // Looks at the raw text because the point is how the float is printed: widened to double, 0.1f
  // would read 0.10000000149011612.
  EXPECT_NE(lines[1].find("\"health\":0.1,"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], R"({"event":"quit","time":0.25,"data":{}})");

  // A later session appends to what is there.
  World next{nullptr};
  next.system<App>().setDataFolder(folder);
  next.system<Analytics>().customEvent("launch");
  lines = fileLines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "launch");
}

TEST(AnalyticsTest, AnUnwritableFileIsReportedOnceAndEventsStayInMemory) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / Analytics::kFileName);  // a folder where the file should be
  World world{nullptr};
  world.system<App>().setDataFolder(tmp.path());
  auto& a = world.system<Analytics>();
  LogCapture log;
  a.customEvent("one");
  a.customEvent("two");
  EXPECT_EQ(a.events().size(), 2u);
  // Two events failed to reach the file, but only the first failure is logged.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

TEST(AnalyticsTest, ARecordCutShortIsSkippedAndTheNextOneStartsOnItsOwnLine) {
  const std::string whole = R"({"event":"launch","time":0.0,"data":{}})";
  // wholeBefore and torn are what a reader should count in the old text: complete records, and
  // lines that are not.
  struct Case {
    const char* name;
    std::string before;  // the log as the last session left it
    size_t wholeBefore;
    int torn;
  };
  // A record that lost only its line break still counts as whole, so that case has two whole
  // records and none torn. In the last case two lines are torn, but the warning concerns only the
  // one at the end of the file.
  const Case cases[] = {
      {"no log yet", "", 0, 0},
      {"ends cleanly", whole + "\n", 1, 0},
      {"killed mid-record", whole + "\n" + R"({"event":"Level Compl)", 1, 1},
      {"only the line break lost", whole + "\n" + whole, 2, 0},
      {"a power cut's zeros", whole + "\n" + std::string(5, '\0'), 1, 1},
      {"torn twice before",
       R"({"event":"a","ti)"
       "\n" +
           whole + "\n" + R"({"ev)",
       1, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    auto file = tmp / Analytics::kFileName;
    // With no earlier text the file is not created at all, so the first case covers a missing log.
    if (!c.before.empty()) {
      ASSERT_TRUE(fileio::writeAtomic(file, c.before));
    }

    World world{nullptr};
    world.system<App>().setDataFolder(tmp.path());
    auto& a = world.system<Analytics>();
    LogCapture log;
    a.customEvent("next", {{"case", n++}});
    a.customEvent("after");
    bool endsMidLine = !c.before.empty() && c.before.back() != '\n';
    // Takes the text after the last line break. If there is none, rfind gives npos, and npos + 1
    // wraps to 0, which selects the whole text.
    bool lastTorn = endsMidLine && !AnalyticsLog::isWholeRecord(c.before.substr(c.before.rfind('\n') + 1));
    EXPECT_EQ(mentions(log, "cut short"), lastTorn ? 1 : 0);

    // Nothing already there is changed; the new records follow on lines of their own.
    std::string text;
    ASSERT_TRUE(fileio::readText(file, text));
    std::string added = Analytics::jsonLine(a.events()[0]) + "\n" + Analytics::jsonLine(a.events()[1]) + "\n";
    // The missing line break is added once, ahead of the first new record. Without it, that record
    // would run on from the torn one and both would be unreadable.
    EXPECT_EQ(text, c.before + (endsMidLine ? "\n" : "") + added);

    auto read = AnalyticsLog::read(file);
    EXPECT_EQ(read.torn, c.torn);
    ASSERT_EQ(read.records.size(), c.wholeBefore + 2);
    // Whole records come back in file order, so the first new one sits right after the wholeBefore
    // old ones.
    EXPECT_EQ(nlohmann::json::parse(read.records[c.wholeBefore])["event"], "next");
  }
}

TEST(AnalyticsTest, TheLogRotatesAtItsLimitKeepingOneOldFile) {
  TempFolder tmp;
  World world{nullptr};
  world.system<App>().setDataFolder(tmp.path());
  auto& a = world.system<Analytics>();
  // A tick record takes 43 or 44 bytes with its line break, so nine fit into 400 and forty events
  // force several rotations.
  constexpr std::uintmax_t kLimit = 400;
  a.setLogSizeLimit(kLimit);
  const auto file = tmp / AnalyticsLog::kFileName, old = tmp / AnalyticsLog::kOldFileName;

  constexpr int kEvents = 40;
  for (int i = 0; i < kEvents; ++i) {
    a.customEvent("tick", {{"i", i}});
    EXPECT_LE(fileio::fileSize(file), kLimit);
    EXPECT_LE(fileio::fileSize(old), kLimit);
  }
  // The two files hold the latest events, oldest first, none missing and none twice.
  auto records = AnalyticsLog::read(old).records;
  for (auto& r : AnalyticsLog::read(file).records) records.push_back(r);
  ASSERT_FALSE(records.empty());
  int first = nlohmann::json::parse(records[0])["data"]["i"];
  EXPECT_GT(first, 0);  // rotated more than once: the oldest are gone
  // If the numbers run from first to 39 without a gap, there are 40 - first of them; the loop
  // below then checks each one in turn.
  ASSERT_EQ(records.size(), static_cast<size_t>(kEvents - first));
  for (size_t k = 0; k < records.size(); ++k)
    EXPECT_EQ(nlohmann::json::parse(records[k])["data"]["i"], first + static_cast<int>(k));
  // Exactly two entries: rotation leaves no third file behind.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(tmp.path()), std::filesystem::directory_iterator()),
      2);

  // An event that alone outgrows the log is kept in memory only; later ones still go to the file.
  LogCapture log;
  a.customEvent("huge", {{"text", std::string(kLimit, 'x')}});
  a.customEvent("small");
  EXPECT_EQ(mentions(log, "too large"), 1);
  EXPECT_EQ(a.events().size(), static_cast<size_t>(kEvents + 2));
  auto last = AnalyticsLog::read(file).records;
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(nlohmann::json::parse(last.back())["event"], "small");
  // The record before "small" is still a tick, so the oversized event left nothing in the file.
  EXPECT_EQ(nlohmann::json::parse(last[last.size() - 2])["event"], "tick");
}

}  // namespace
