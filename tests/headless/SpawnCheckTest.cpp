// check finds what would only fail once the level runs: each edit of the shipped level gives the
// error it must.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Content.h"
#include "platform/headless/ContentCheck.h"

using namespace sw;
using nlohmann::json;

namespace {

// Reads the files afresh on each call, so an edit made for one case cannot leak into the next.
// Keys are paths below the content folder with forward slashes on every platform, such as
// "scenes/Level1.json", and the edits rely on that form.
std::map<std::string, std::string> shipped() {
  namespace fs = std::filesystem;
  const fs::path root = std::string(SW_SOURCE_DIR) + "/content";
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json") {
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      files[fs::relative(e.path(), root).generic_string()] = ss.str();
    }
  return files;
}

// The component of `type` on the scene's top-level object `name`.
json& component(json& scene, const std::string& name, const std::string& type) {
  // Gives a reference into `scene`, so assigning through it edits the scene itself; it holds only
  // until the arrays round it change. The first match wins, and an object without a name counts as
  // named "".
  for (auto& o : scene["objects"])
    if (o.value("name", "") == name)
      for (auto& c : o["components"])
        if (c["type"] == type) return c;
  // Throwing makes the test fail loudly when the shipped level no longer has what an edit relies
  // on.
  throw std::runtime_error("no " + type + " on " + name);
}

// The path of every case: a fresh copy of the shipped files, the edit on their text, content built
// from the result, then the check. Nothing is written back to disk.
std::vector<std::string> errorsAfter(const std::function<void(std::map<std::string, std::string>&)>& edit) {
  auto files = shipped();
  edit(files);
  auto content = Content::fromFiles(files);
  return ContentCheck::run(*content).errors;
}

void editScene(std::map<std::string, std::string>& files, const std::function<void(json&)>& edit) {
  // A path missing from the map would give an empty string here, and parsing that throws.
  json scene = json::parse(files["scenes/Level1.json"]);
  edit(scene);
  files["scenes/Level1.json"] = scene.dump();
}

// The template's first child loses its text label.
void unlabel(std::map<std::string, std::string>& files, const std::string& path) {
  json t = json::parse(files[path]);
  // The child itself stays, so it is still the first one; it loses all its components, the label
  // among them.
  t["children"][0]["components"] = json::array();
  files[path] = t.dump();
}

}  // namespace

// The baseline for the cases below: with no edit there are no errors, so whatever they report
// comes from their edit.
TEST(SpawnCheck, TheShippedLevelIsSound) { EXPECT_EQ(errorsAfter([](auto&) {}), std::vector<std::string>{}); }

TEST(SpawnCheck, WhatWouldFailAtRunTimeIsAnError) {
  struct Case {
    const char* what;
    std::function<void(std::map<std::string, std::string>&)> edit;
    // Part of the first error, not always the whole of it. Waves and pool entries are counted from
    // 0 in these messages.
    std::string expect;
  } cases[] = {
      {"a wave enemy without a pool entry",
       [](auto& f) {
         editScene(f, [](json& s) {
           auto& items = component(s, "ObjectPooler", "ObjectPooler")["_itemsToPool"];
           // The step back makes up for the entries moving down one place after an erase, so
           // neighbours that both match are both removed. At index 0 the unsigned value wraps
           // round and the loop's ++i brings it back to 0.
           for (size_t i = 0; i < items.size(); ++i)
             if (items[i]["_objectToPool"] == "Militia") items.erase(i--);
         });
       },
       "scene Level1, object WaveSpawner: asks for \"Militia\" but no pool of the scene holds it"},
      {"a pool entry without a template",
       [](auto& f) {
         // The entry stays in the list and only its template goes, so the error can name entry 0.
         editScene(f, [](json& s) { component(s, "ObjectPooler", "ObjectPooler")["_itemsToPool"][0]["_objectToPool"] = nullptr; });
       },
       "scene Level1, object ObjectPooler: ObjectPooler entry 0 has no template"},
      {"no pool at all",
       [](auto& f) {
         editScene(f, [](json& s) {
           auto& objs = s["objects"];
           // Removes the whole object, not just its component, with the same step back after each
           // erase.
           for (size_t i = 0; i < objs.size(); ++i)
             if (objs[i].value("name", "") == "ObjectPooler") objs.erase(i--);
         });
       },
       "but the scene has no ObjectPooler"},
      {"no active spawn point",
       [](auto& f) {
         // The edit is to the template, not the scene, yet the error expected is about the scene's
         // spawn points.
         json t = json::parse(f["templates/SpawnPoint.json"]);
         t["active"] = false;
         f["templates/SpawnPoint.json"] = t.dump();
       },
       "scene Level1, object WaveSpawner: the scene has no active object tagged SpawnPoints to spawn at"},
      {"a wave without enemies",
       [](auto& f) { editScene(f, [](json& s) { component(s, "WaveSpawner", "WaveSpawner")["waves"][1]["enemy"] = json::array(); }); },
       "scene Level1, object WaveSpawner: wave 1 has no enemies"},
      {"a pooled floating number without its label",
       [](auto& f) { unlabel(f, "templates/FloatingTxt.json"); },
       "scene Level1, object ObjectPooler: the pooled FloatingTxt has no text label on its first child"},
      {"enemies inside the pooled floating number",
       [](auto& f) {
         json t = json::parse(f["templates/FloatingTxt.json"]);
         // Added at the end, so the first child keeps its place and its label, and the missing
         // label error does not come up instead. The double braces build an object with one key.
         t["children"].push_back({{"template", "Barbarian"}});
         f["templates/FloatingTxt.json"] = t.dump();
       },
       "scene Level1, object ObjectPooler, field \"_itemsToPool[0]\": the pooled \"FloatingTxt\" "
       "(content/templates/FloatingTxt.json) holds \"FloatingTxt/Barbarian\", a copy of the pooled \"Barbarian\""},
      {"a bullet's floating number without its label",
       [](auto& f) { unlabel(f, "templates/BulletNumber.json"); },
       "its floating number BulletNumber has no text label on its first child"},
      {"a scene the menu and the unlock list name is gone",
       [](auto& f) { f.erase("scenes/Level1.json"); },
       "asset \"UnlockedLevels\", field \"boolList[0].levelName\": no scene is named \"Level1\""},
      {"a button's scene is gone",
       [](auto& f) {
         f.erase("scenes/Level1.json");
         json list = json::parse(f["assets/shared.json"]);
         // The unlock list names the level too, and as the case above shows, its error would come
         // first. Dropping that entry lets the button's error be the one at the front.
         for (auto& a : list["assets"])
           if (a["name"] == "UnlockedLevels") a["boolList"].erase(0);
         f["assets/shared.json"] = list.dump();
       },
       "scene MainMenu, object MenuCanvas/MainMenuScreen/LevelScroller/Level1Page/PlayButton: Button.onClick goes to the "
       "scene \"Level1\", which the content does not hold"},
      {"no scene", [](auto& f) { std::erase_if(f, [](auto& e) { return e.first.rfind("scenes/", 0) == 0; }); }, "the content folder holds no scene (scenes/NAME.json)"},
  };
  for (auto& c : cases) {
    auto errors = errorsAfter(c.edit);
    // front() on an empty list is undefined, so this must stop the test rather than carry on.
    ASSERT_FALSE(errors.empty()) << c.what;
    // Only the first error is compared, so each edit has to make the expected one come before any
    // others it causes.
    EXPECT_NE(errors.front().find(c.expect), std::string::npos) << c.what << ": " << errors.front();
  }
}
