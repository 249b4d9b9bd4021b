/*
 * Checks the App system, through which a game asks its front-end to quit, open links, and set
 * quality and frame rate. Requests reach the front-end through a flag it reads or through hooks
 * the tests replace with recorders. The quality level also goes through Preferences: it is stored
 * under its name and looked up again when the data folder is set or the list of levels changes.
 */
#include <gtest/gtest.h>

#include "LogText.h"
#include "TempFolder.h"
#include "engine/app/App.h"
#include "engine/app/Preferences.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// The app belongs to the world, so world must be declared first; the reference is taken from it.
struct AppTest : ::testing::Test {
  World world{nullptr};
  App& app = world.system<App>();
};

TEST_F(AppTest, QuitSetsTheFlagTheFrontEndReads) {
  EXPECT_FALSE(app.quitRequested());
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  // Asking the world again gives the same App, so a flag set in one place is seen everywhere.
  EXPECT_EQ(&world.system<App>(), &app);
}

TEST_F(AppTest, UnsafeLinksAreRefusedWithAWarningAndNeverReachTheHook) {
  int calls = 0;
  app.setOpenUrlHook([&](const std::string&) { ++calls; });
  const char* refused[] = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "https://example.com/a b",
      "https://example.com/\nrm -rf ~",
      "https://example.com/\tx",
      "https://example.com/\x7f",
      "ftp://example.com/",
      "http:/example.com",
      "https://",
      "https:///path",
      "",
      " https://example.com",
  };
  for (const char* url : refused) {
    // A fresh capture for each link, so that one warning per link is proved and not just the
    // total.
    LogCapture log;
    EXPECT_FALSE(app.openUrl(url)) << url;
    ASSERT_EQ(log.lines().size(), 1u) << url;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    // The refused text is shown escaped, on one line.
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  }
  EXPECT_EQ(calls, 0);
}

// The scheme is matched without regard to case, but the hook gets the text as written, capitals
// included.
TEST_F(AppTest, AcceptedLinkReachesTheHookExactly) {
  std::vector<std::string> got;
  app.setOpenUrlHook([&](const std::string& u) { got.push_back(u); });
  const std::string urls[] = {"https://example.com/store?id=42&ref=menu#top", "http://example.org",
                              "HTTPS://Example.com/Path"};
  for (auto& u : urls) EXPECT_TRUE(app.openUrl(u)) << u;
  EXPECT_EQ(got, std::vector<std::string>(std::begin(urls), std::end(urls)));
}

TEST_F(AppTest, WithoutAHookTheLinkIsLogged) {
  LogCapture log;
  EXPECT_TRUE(app.openUrl("https://example.com/help"));
  EXPECT_TRUE(log.contains("open link: https://example.com/help"));
}

TEST_F(AppTest, QualityLevelIsClampedAndChangesAreReported) {
  EXPECT_EQ(app.qualityLevels(), (std::vector<std::string>{"Low", "Medium", "High"}));
  std::vector<std::pair<int, bool>> heard;
  app.setQualityChangedHandler([&](int level, bool expensive) { heard.emplace_back(level, expensive); });

  app.setQualityLevel(0, false);
  EXPECT_EQ(app.qualityLevel(), 0);
  EXPECT_EQ(app.qualityLevelName(), "Low");
  // Clamped to 0, which is already the level, so the handler is not called; heard has no entry for
  // this line.
  app.setQualityLevel(-5);
  EXPECT_EQ(app.qualityLevel(), 0);
  app.setQualityLevel(99);
  EXPECT_EQ(app.qualityLevel(), 2);
  EXPECT_EQ(app.qualityLevelName(), "High");
  app.setQualityLevel(1, true);
  // The second value repeats the argument given. The call with 99 passed none and reports true,
  // the default.
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}, {1, true}}));

  // A shorter list pulls the level down into it; an empty one is refused.
  app.setQualityLevel(2);
  // Level 2 does not exist in a list of two, so it becomes 1, the last entry.
  app.setQualityLevels({"Fast", "Fancy"});
  EXPECT_EQ(app.qualityLevel(), 1);
  EXPECT_EQ(app.qualityLevelName(), "Fancy");
  LogCapture log;
  app.setQualityLevels({});
  EXPECT_EQ(app.qualityLevels().size(), 2u);
  EXPECT_EQ(log.lines().size(), 1u);
}

// Two worlds share one folder to stand for two runs. The first is destroyed before the second
// starts, so the level can only come from what was stored.
TEST(AppQuality, TheChosenLevelIsKeptForTheNextRunByName) {
  test::TempFolder tmp;
  {
    World first{nullptr};
    App& app = first.system<App>();
    app.setDataFolder(tmp.path());
    EXPECT_EQ(app.qualityLevelName(), "High");  // nothing stored yet
    app.setQualityLevel(0);
  }
  World second{nullptr};
  App& app = second.system<App>();
  std::vector<int> heard;
  app.setQualityChangedHandler([&](int level, bool) { heard.push_back(level); });
  EXPECT_EQ(app.qualityLevel(), 2);  // memory only until the folder is known
  app.setDataFolder(tmp.path());
  EXPECT_EQ(app.qualityLevelName(), "Low");
  // Restoring the stored level calls the handler like any other change, so a front-end that set
  // its handler earlier learns of it.
  EXPECT_EQ(heard, std::vector<int>{0});

  // A name the list does not hold leaves the level alone, with a warning.
  second.system<Preferences>().setString(App::kQualityKey, "Ultra");
  LogCapture log;
  // Setting the same folder again makes the app look up the stored name once more.
  app.setDataFolder(tmp.path());
  EXPECT_EQ(app.qualityLevelName(), "Low");
  EXPECT_EQ(test::mentions(log, "\"Ultra\""), 1);
  // The same name in a new list is found where it now stands.
  second.system<Preferences>().setString(App::kQualityKey, "Fancy");
  app.setQualityLevels({"Fast", "Fancy", "Fanciest"});
  // The level was 0 until now; it moves to 1 because the stored name "Fancy" stands there in the
  // new list.
  EXPECT_EQ(app.qualityLevel(), 1);
}

TEST_F(AppTest, TargetFrameRateFallsBackToThePlatformDefault) {
  EXPECT_EQ(app.targetFrameRate(), App::kPlatformFrameRate);
  app.setTargetFrameRate(30);
  EXPECT_EQ(app.targetFrameRate(), 30);
  // Zero and negative rates all read back as -1, so a caller has one value to test for.
  app.setTargetFrameRate(0);
  EXPECT_EQ(app.targetFrameRate(), -1);
  app.setTargetFrameRate(-20);
  EXPECT_EQ(app.targetFrameRate(), -1);
}

}  // namespace
