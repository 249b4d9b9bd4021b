// The save file reader on a save file of the fuzzer's bytes. A file it cannot take must leave the
// unlock list and the file itself as they were; a file it takes must save and read back the same.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/NrbfTextStream.h"
#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/BoolVariableList.h"
#include "game/meta/GameSaveManager.h"

namespace fs = std::filesystem;

namespace {

// Both loads, the save and the byte comparison use this one name, so they all meet the same file.
constexpr const char* kSave = "unlockedLevels";

// The process id in the name keeps fuzzers running side by side out of each other's files. This
// settles the path; the folder itself is made afresh for each input.
const fs::path& folder() {
  static const fs::path dir = [] {
    sw::fuzz::silenceLog();
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("soulward-fuzz-save-" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return d;
  }();
  return dir;
}

// Aborts instead of returning an error, since libFuzzer and the replay both take a normal return
// for success.
void fail(const char* what) {
  std::fprintf(stderr, "save: %s\n", what);
  std::abort();
}

// The least content a save manager needs. The list starts with one level open and two locked, so a
// load that changes it can be told from one that does not.
std::unique_ptr<sw::Content> menuContent() {
  return sw::Content::fromFiles({
      {"assets/meta.json", R"({"assets": [{"name": "Levels", "kind": "BoolVariableList", "boolList": [
        {"levelName": "Level1", "locked": false}, {"levelName": "Level2", "locked": true},
        {"levelName": "Level3", "locked": true}]},
        {"name": "Souls", "kind": "FloatVariable", "Value": 0}]})"},
      {"scenes/Menu.json",
       R"({"objects": [{"name": "Saver", "components": [{"type": "GameSaveManager", "unlockedLevels": "Levels",
        "playerCurrency": "Souls"}]}]})"},
  });
}

// One run of the game on the data folder: the save manager and the list it keeps.
struct Session {
  // Must stay declared before the world, which is built on a raw pointer to it: members are
  // destroyed in reverse order, so the world goes first.
  std::unique_ptr<sw::Content> content = menuContent();
  std::unique_ptr<sw::World> world = std::make_unique<sw::World>(content.get(), 1);
  // The data folder is set before the scene loads, so that anything the menu reads while loading
  // comes from the fuzzed folder.
  Session() {
    world->system<sw::App>().setDataFolder(folder());
    world->loadSceneNow("Menu");
  }
  sw::GameSaveManager& saver() {
    if (!sw::GameSaveManager::instance) fail("the menu did not load");
    return *sw::GameSaveManager::instance;
  }
  sw::BoolVariableList& list() { return *content->asset<sw::BoolVariableList>("Levels"); }
};

std::vector<std::uint8_t> fileBytes() {
  std::vector<std::uint8_t> b;
  sw::fileio::readBytes(folder() / sw::GameSaveManager::filePath(kSave), b);
  return b;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = folder();
  // Starts from an empty folder, so nothing an earlier input saved can affect this one.
  fs::remove_all(dir);
  fs::create_directories(dir / sw::GameSaveManager::kFolder);
  std::vector<std::uint8_t> input(data, data + size);
  if (!sw::fileio::writeAtomic(dir / sw::GameSaveManager::filePath(kSave), input)) fail("cannot write the input");

  std::string why;
  // Tests the text layer alone before any world exists. Input that does not decode is no failure
  // here; the load below decides what becomes of it.
  if (auto text = sw::NrbfTextStream::decode(input, why)) {
    std::string again;
    // A second decode that fails gives an empty result, which differs from the text and is caught
    // too.
    if (sw::NrbfTextStream::decode(sw::NrbfTextStream::encode(*text), again) != text) fail("a text did not survive encoding");
  }

  sw::SaveJson loaded;
  {
    // This session ends with its block, before the next one starts, so the second load must rely
    // on the file and not on a list still in memory.
    Session s;
    const sw::SaveJson before = sw::Content::assetToJson(s.list());
    if (!s.saver().LoadGame(s.list(), kSave)) {
      if (sw::Content::assetToJson(s.list()) != before) fail("a file not taken changed the list");
      if (fileBytes() != input) fail("a file not taken was changed");
      return 0;
    }
    // The reference is the list as loaded, not the input bytes, because saving may lay the same
    // list out differently.
    loaded = sw::Content::assetToJson(s.list());
    if (!s.saver().SaveGame(s.list(), kSave)) fail("a list read from a file cannot be saved");
  }
  Session next;
  if (!next.saver().LoadGame(next.list(), kSave)) fail("a saved list cannot be read back");
  if (sw::Content::assetToJson(next.list()) != loaded) fail("a saved list read back otherwise");
  return 0;
}

std::vector<std::string> sw::fuzz::seeds(const std::string&) {
  // Streams as the game writes them, with lists longer, shorter and of other shapes.
  std::vector<std::string> out;
  // Against the menu's three levels these are the same list, a shorter one, an empty one and a
  // longer one, then a name outside ASCII with a number for the flag and an extra field.
  for (const char* text : {
           R"({"boolList":[{"levelName":"Level1","locked":false},{"levelName":"Level2","locked":true},{"levelName":"Level3","locked":true}]})",
           R"({"boolList":[{"levelName":"Level1","locked":false}]})",
           R"({"boolList":[]})",
           R"({"boolList":[{"levelName":"Level1","locked":false},{"levelName":"Level2","locked":false},{"levelName":"Level3","locked":false},{"levelName":"Level4","locked":true}]})",
           R"({"boolList":[{"levelName":"L\u00e9vel","locked":1}],"extra":null})",
       }) {
    // Encoded first, so that the fuzzer starts from streams the decoder knows rather than from
    // bare JSON.
    auto bytes = NrbfTextStream::encode(text);
    out.emplace_back(bytes.begin(), bytes.end());
  }
  return out;
}
