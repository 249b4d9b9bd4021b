#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/app/Analytics.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;
using sw::test::TempFolder;

namespace {

std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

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
  EXPECT_EQ(fileLines(file)[0], R"({"event":"level_start","time":0.0,"data":{"level":3,"mode":"story"}})");

  world.step(0.25f);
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
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

}  // namespace
