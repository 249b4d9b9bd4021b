// The content loader on a content folder that is the shipped one with one file replaced or added:
// the input is that file's path in the folder, a line break, and its text. A bad file must come
// out as a LoadError; a scene that loads is built and run for a few frames.
#include <string>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/TowerVolumeCheck.h"

namespace {

const std::map<std::string, std::string>& shipped() {
  static const auto files = [] {
    sw::fuzz::silenceLog();
    auto all = sw::fuzz::readTree(SW_SOURCE_DIR "/content");
    std::erase_if(all, [](auto& f) { return !f.first.ends_with(".json"); });
    return all;
  }();
  return files;
}

// Only paths the loader reads, so that the fuzzer's time goes into their text.
bool loadablePath(std::string_view p) {
  if (p.size() > 80 || !p.ends_with(".json") || p.find("..") != std::string_view::npos) return false;
  if (p == "project.json") return true;
  for (std::string_view dir : {"assets/", "anim/", "templates/", "scenes/"})
    if (p.starts_with(dir) && p.size() > dir.size() + 5) return true;
  return false;
}

constexpr int kFrames = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  std::string path(input.substr(0, eol));
  if (!loadablePath(path)) return 0;
  auto files = shipped();
  files[path] = std::string(input.substr(eol + 1));

  std::unique_ptr<sw::Content> content;
  try {
    content = sw::Content::fromFiles(files);
    content->checkScenes();
  } catch (const sw::LoadError&) {
    return 0;
  }
  sw::TowerVolumeCheck::warnings(*content);
  std::string scene = "Level1";
  if (path.starts_with("scenes/")) scene = path.substr(7, path.size() - 7 - 5);
  if (!content->hasScene(scene)) return 0;
  sw::World world(content.get(), 1);
  world.system<sw::Input>().setScreenSize({1280, 720});
  if (!world.loadSceneNow(scene)) return 0;
  for (int i = 0; i < kFrames; ++i) world.step(1.0f / 60.0f);
  return 0;
}

std::vector<std::string> sw::fuzz::seeds(const std::string& sourceDir) {
  std::vector<std::string> out;
  for (auto& [path, text] : readTree(sourceDir + "/content"))
    if (path.ends_with(".json")) out.push_back(path + "\n" + text);
  return out;
}
