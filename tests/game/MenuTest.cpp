/*
 * Starts a small menu scene, built from JSON held in strings, and checks which level pages are
 * covered, which page and screen are open, and how loud the mixer groups are. Menu owns the world
 * and a temporary data folder. Calling start() again builds a new world on the same folder, so a
 * setting that is still there afterwards came through stored data. Saved level lists are written
 * to the folder before the world is built, while volumes are changed through the sliders.
 */
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/app/NrbfTextStream.h"
#include "engine/app/FileIo.h"
#include "engine/app/Preferences.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/Slider.h"
#include "game/core/BoolVariableList.h"
#include "game/meta/MenuManager.h"
#include "game/meta/SetVolume.h"

using namespace sw;
using namespace sw::test;

namespace {

// A menu of four level pages, each with a cover that starts shown, and the four screens.
std::map<std::string, std::string> menuFiles() {
  std::string pages, covers;
  // Every page has a child named Cover, so the overlays are given by full path, from
  // Canvas/Main/Levels/P0/Cover to the one under P3.
  for (int i = 0; i < 4; ++i) {
    pages += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "UIRect"}],
      "children": [{"name": "Cover"}]})";
    covers += std::string(i ? "," : "") + "\"Canvas/Main/Levels/P" + std::to_string(i) + "/Cover\"";
  }
  // The Sfx slider starts at 1 and the Music slider at 0.75. A first run puts both at 0.75, so one
  // has to move and the other gets no change of value.
  return {
      {"assets/meta.json", R"({"assets": [
        {"name": "Levels", "kind": "BoolVariableList", "boolList": [{"levelName": "L1", "locked": false},
          {"levelName": "L2", "locked": false}, {"levelName": "L3", "locked": true}, {"levelName": "L4", "locked": true}]},
        {"name": "Souls", "kind": "FloatVariable"},
        {"name": "Mixer", "kind": "AudioMixer", "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"},
          {"name": "Music", "parent": "Master"}], "parameters": [{"name": "Volume", "group": "Master"},
          {"name": "SFXVolume", "group": "SFX"}, {"name": "MusicVolume", "group": "Music"}]}]})"},
      {"scenes/Menu.json", R"({"objects": [
        {"name": "Saver", "components": [{"type": "GameSaveManager", "unlockedLevels": "Levels", "playerCurrency": "Souls"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Main", "components": [{"type": "UIRect"}], "children": [
            {"name": "Levels", "components": [{"type": "UIRect", "sizeDelta": [800, 400]}, {"type": "PageScroller"}],
             "children": [)" + pages + R"(]}]},
          {"name": "Settings", "active": false}, {"name": "Credits", "active": false},
          {"name": "Audio", "active": false, "components": [{"type": "UIRect"}], "children": [
            {"name": "Sfx", "components": [{"type": "UIRect"}, {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
              "onValueChanged": [{"target": "Menu", "call": "SetVolume.SetSFXLevel"}]}]},
            {"name": "Music", "components": [{"type": "UIRect"}, {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.75,
              "onValueChanged": [{"target": "Menu", "call": "SetVolume.SetMusicLevel"}]}]}]}]},
        {"name": "Menu", "components": [{"type": "MenuManager", "mainMenuScreen": "Canvas/Main", "settingsScreen": "Canvas/Settings",
          "creditsScreen": "Canvas/Credits", "audioSettingsScreen": "Canvas/Audio", "unlockedLevels": "Levels",
          "lockedLevelOverlay": [)" + covers + R"(], "levelScroller": "Canvas/Main/Levels"},
          {"type": "SetVolume", "SFXMixer": "Mixer", "SFXSlider": "Canvas/Audio/Sfx", "MusicMixer": "Mixer",
           "MusicSlider": "Canvas/Audio/Music"}]}
      ]})"},
  };
}

struct Menu {
  // Declared before the world, so the world is destroyed first, while the folder object still
  // exists.
  TempFolder tmp;
  std::unique_ptr<GameWorld> g;
  // A run of the game on the same data folder as the last one.
  void start(const std::vector<std::uint8_t>* file = nullptr) {
    if (file) {
      ASSERT_TRUE(fileio::createDirectories(tmp / "game_save"));
      ASSERT_TRUE(fileio::writeAtomic(tmp / "game_save/unlockedLevels.txt", *file));
    }
    // Assigning alone would build the new world while the old one still lives; the reset keeps it
    // to one at a time.
    g.reset();
    g = std::make_unique<GameWorld>(menuFiles());
    g->world->system<App>().setDataFolder(tmp.path());
    ASSERT_TRUE(g->world->loadSceneNow("Menu"));
    g->world->step(0.02f);
  }
  MenuManager& menu() { return *g->object("Menu").getComponent<MenuManager>(); }
  int page() { return g->object("Levels").getComponent<PageScroller>()->currentPage(); }
  // One character per page, in order: X for a cover that is shown, a dash for one that is off. So
  // -XXX means that only the first level is open.
  std::string covered() {
    std::string out;
    for (auto* c : menu().lockedLevelOverlay) out += c->activeSelf() ? "X" : "-";
    return out;
  }
  AudioMixer& mixer() { return g->asset<AudioMixer>("Mixer"); }
};

// Encodes the list as a save file: {false, true} becomes L1 unlocked and L2 locked.
std::vector<std::uint8_t> fileWith(const std::vector<bool>& locked) {
  std::string text = R"({"boolList":[)";
  for (size_t i = 0; i < locked.size(); ++i)
    text += std::string(i ? "," : "") + R"({"levelName":"L)" + std::to_string(i + 1) + R"(","locked":)" +
            (locked[i] ? "true" : "false") + "}";
  return NrbfTextStream::encode(text + "]}");
}

TEST(MenuManager, CoversLockedLevelsAndOpensOnTheHighestUnlocked) {
  struct Case {
    const char* what;
    std::optional<std::vector<bool>> file;
    std::string covered;
    int page;
    size_t entries;
  };
  for (const Case& c : {
           // The designer's list has two open, but with no file only the first is.
           Case{"first run", std::nullopt, "-XXX", 0, 4},
           Case{"levels 1 to 3", std::vector<bool>{false, false, false, true}, "---X", 2, 4},
           Case{"levels 1 and 4", std::vector<bool>{false, true, true, false}, "-XX-", 3, 4},
           // Covers past the file's list keep the state the scene gave them.
           Case{"a shorter list", std::vector<bool>{false, false}, "--XX", 1, 2},
           // More entries than covers: the extra ones have no page to show.
           Case{"a longer list", std::vector<bool>{false, false, false, false, false}, "----", 3, 5},
       }) {
    // A new Menu for each case brings its own folder, so no case reads the file of the one before.
    Menu m;
    std::vector<std::uint8_t> bytes;
    if (c.file) bytes = fileWith(*c.file);
    m.start(c.file ? &bytes : nullptr);
    EXPECT_EQ(m.covered(), c.covered) << c.what;
    // Pages count from 0. With levels 1 and 4 open the page is 3, as the highest open level counts
    // and not the end of the unbroken run. With five open entries, index 4 has no page, so it is 3
    // again.
    EXPECT_EQ(m.page(), c.page) << c.what;
    EXPECT_EQ(m.g->asset<BoolVariableList>("Levels").boolList.size(), c.entries) << c.what;
  }
}

TEST(MenuManager, EachPageSwitchLeavesOnlyItsPageShown) {
  Menu m;
  m.start();
  // Joins the names of the screens that are on, so one left open would show up as a second word.
  auto shown = [&] {
    std::string out;
    for (const char* p : {"Main", "Settings", "Credits", "Audio"})
      if (m.g->object("Canvas").transform().find(p)->gameObject().activeSelf()) out += std::string(out.empty() ? "" : " ") + p;
    return out;
  };
  m.menu().GoToSettings();
  m.menu().GoToAudioSettings();
  EXPECT_EQ(shown(), "Audio");
  m.menu().GoToCredits();
  m.menu().GoToMainMenu();
  EXPECT_EQ(shown(), "Main");
}

TEST(MenuManager, QuitAsksTheAppAndGoToSceneKeepsTheTimeScale) {
  Menu m;
  m.start();
  m.g->world->setTimeScale(0);
  m.menu().GoToScene("Menu");
  // Gives the scene change a frame to happen before the scale is read.
  m.g->world->step(0.02f);
  EXPECT_EQ(m.g->world->timeScale(), 0);
  EXPECT_FALSE(m.g->world->system<App>().quitRequested());
  m.menu().QuitGame();
  EXPECT_TRUE(m.g->world->system<App>().quitRequested());
}

TEST(SetVolume, StoredLevelsReachTheMixersAtEveryStart) {
  Menu m;
  m.start();
  // First run: both at 0.75, even the music slider that already stood there.
  EXPECT_NEAR(*m.mixer().getFloat("SFXVolume"), -2.499f, 0.001f);
  EXPECT_NEAR(*m.mixer().getFloat("MusicVolume"), -2.499f, 0.001f);
  EXPECT_EQ(m.g->object("Sfx").getComponent<Slider>()->value(), 0.75f);

  // The slider's onValueChanged calls SetVolume, which passes the level to both the mixer and the
  // preferences: 20 * log10(0.5) = -6.0206.
  m.g->object("Music").getComponent<Slider>()->setValue(0.5f);
  EXPECT_NEAR(*m.mixer().getFloat("MusicVolume"), -6.0206f, 0.0001f);
  EXPECT_EQ(m.g->world->system<Preferences>().getFloat("MusicVolume"), 0.5f);
  m.g->object("Sfx").getComponent<Slider>()->setValue(0);
  EXPECT_EQ(*m.mixer().getFloat("SFXVolume"), -80.0f);  // silence, and a number a file can keep

  m.mixer().setFloat("MusicVolume", 0);  // the mixer asset outlives scenes; the store wins
  m.start();
  EXPECT_EQ(m.g->object("Music").getComponent<Slider>()->value(), 0.5f);
  EXPECT_NEAR(*m.mixer().getFloat("MusicVolume"), -6.0206f, 0.0001f);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(m.g->world->system<Preferences>().getFloat("SFXVolume", -1), 0.0f);
}

TEST(SetVolume, DecibelsAreTwentyLogTen) {
  for (auto [v, db] : {std::pair{1.0f, 0.0f}, {0.75f, -2.4988f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0001f, -80.0f}})
    EXPECT_NEAR(SetVolume::decibelsFor(v), db, 0.0005f) << v;
  // The logarithm has no finite value at 0 or below, so these get a floor of -80, the same number
  // the formula reaches at 0.0001: 20 * -4.
  EXPECT_EQ(SetVolume::decibelsFor(0), -80.0f);
  EXPECT_EQ(SetVolume::decibelsFor(-1), -80.0f);
}

}  // namespace
