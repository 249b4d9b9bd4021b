/*
 * Loads a settings page built in memory and checks which quality button is painted as selected and
 * what the title says. A click goes through the button's onClick to SettingsMenu.SetQuality with
 * the button's index, and the result is read back from the image colours and the label after a
 * world step. The temporary data folder outlives each world, so a second start can show that the
 * choice was stored.
 */
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/app/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/meta/QualityButtons.h"

using namespace sw;
using namespace sw::test;

namespace {

// A settings page of three quality buttons that call SettingsMenu.SetQuality, and their marker.
std::map<std::string, std::string> settingsFiles() {
  std::string buttons, paths;
  const char* names[] = {"Low", "Medium", "High"};
  // The index is both the button's place in the row and the argument its click sends, so the order
  // of the names has to match the order of the quality levels. The comma goes before each entry
  // but the first.
  for (int i = 0; i < 3; ++i) {
    buttons += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "components": [{"type": "UIRect"},
      {"type": "Image", "color": "#FFFFFFFF"},
      {"type": "Button", "onClick": [{"target": "Menu", "call": "SettingsMenu.SetQuality", "arg": )" +
               std::to_string(i) + "}]}]}";
    paths += std::string(i ? "," : "") + "\"Canvas/" + names[i] + "\"";
  }
  return {{"scenes/Settings.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + buttons + R"(,
      {"name": "Title", "components": [{"type": "UIRect"}, {"type": "TextLabel"}]}]},
    {"name": "Menu", "components": [{"type": "SettingsMenu"},
      {"type": "QualityButtons", "buttons": [)" + paths + R"(], "normalColor": "#000000FF",
       "selectedColor": "#FF0000FF", "label": "Canvas/Title", "labelPrefix": "Quality: "}]}]})"}};
}

// The folder is declared before the world, so the world is destroyed first and its folder is still
// there while it shuts down.
struct Settings {
  TempFolder tmp;
  std::unique_ptr<GameWorld> g;
  void start() {
    // The old world is gone before the new one is built, as between two runs of the game. The data
    // folder is set before the scene loads, so that the page opens with the stored choice.
    g.reset();
    g = std::make_unique<GameWorld>(settingsFiles());
    g->world->system<App>().setDataFolder(tmp.path());
    ASSERT_TRUE(g->world->loadSceneNow("Settings"));
    g->world->step(0.02f);
  }
  // "L-M-H" with the marked button in capitals, as the player sees the row.
  std::string row() {
    std::string out;
    for (const char* n : {"Low", "Medium", "High"}) {
      // Compares with the selectedColor of the scene, #FF0000FF. With High marked the row reads
      // "lmHigh".
      bool on = g->object(n).getComponent<Image>()->color == Color{1, 0, 0, 1};
      out += on ? n : std::string(1, static_cast<char>(n[0] - 'A' + 'a'));
    }
    return out;
  }
  std::string title() { return g->object("Title").getComponent<TextLabel>()->text; }
};

TEST(QualityButtons, TheLevelInUseIsMarkedAtStartAndAfterATap) {
  Settings s;
  s.start();
  EXPECT_EQ(s.row(), "lmHigh");  // nothing stored: the top level
  EXPECT_EQ(s.title(), "Quality: High");

  s.g->object("Low").getComponent<Button>()->click();
  s.g->world->step(0.02f);
  EXPECT_EQ(s.row(), "Lowmh");
  EXPECT_EQ(s.title(), "Quality: Low");

  // The next run starts on the stored choice, marked before anything is tapped.
  s.g->object("Medium").getComponent<Button>()->click();
  // No step runs between the click on Medium and this restart, so the choice has to reach the data
  // folder without one.
  s.start();
  EXPECT_EQ(s.g->world->system<App>().qualityLevelName(), "Medium");
  EXPECT_EQ(s.row(), "lMediumh");
  EXPECT_EQ(s.title(), "Quality: Medium");
}

}  // namespace
