// The content loader on one changed file: the input is the file's path in the content folder, a
// line break, and its text. It loads together with what it names from the shipped content. A bad
// file must come out as a LoadError; content that loads goes through `check` and runs a few
// frames of its scene (a stage with the changed templates, or the changed scene).
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "fuzz/ContentStage.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/ContentCheck.h"

namespace {

constexpr int kFrames = 3;

std::map<std::string, std::string> shippedJson(const std::string& sourceDir) {
  auto all = sw::fuzz::readTree(sourceDir + "/content");
  std::erase_if(all, [](auto& f) { return !f.first.ends_with(".json"); });
  return all;
}

const sw::fuzz::ContentStage& stage() {
  static const sw::fuzz::ContentStage s = [] {
    sw::fuzz::silenceLog();
    return sw::fuzz::ContentStage(shippedJson(SW_SOURCE_DIR));
  }();
  return s;
}

// Only paths the loader reads, so that the fuzzer's time goes into their text.
bool loadablePath(std::string_view p) {
  if (p.size() > 80 || !p.ends_with(".json") || p.find("..") != std::string_view::npos) return false;
  if (p == "project.json") return true;
  for (std::string_view dir : {"assets/", "anim/", "templates/", "scenes/"})
    if (p.starts_with(dir) && p.size() > dir.size() + 5) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  std::string path(input.substr(0, eol));
  if (!loadablePath(path)) return 0;
  std::string text(input.substr(eol + 1));
  auto folder = stage().around(path, text);
  // A shipped file must load, pass `check` and run on its stage; when it does not, the stage
  // misses something and the fuzzer would only ever meet errors.
  const bool shipped = stage().isShipped(path, text);
  auto stageFault = [&](const std::string& why) {
    if (!shipped) return 0;
    std::fprintf(stderr, "the stage for the shipped %s fails: %s\n", path.c_str(), why.c_str());
    std::abort();
  };

  std::unique_ptr<sw::Content> content;
  try {
    content = sw::Content::fromFiles(folder.files);
    // What `check` refuses still runs: a player's build of such a folder would.
    auto report = sw::ContentCheck::run(*content);
    if (!report.errors.empty()) stageFault(report.errors.front());
  } catch (const sw::LoadError& e) {
    return stageFault(e.what());
  }
  if (!content->hasScene(folder.scene)) return stageFault("no scene " + folder.scene);
  sw::World world(content.get(), 1);
  world.system<sw::Input>().setScreenSize({1280, 720});
  if (!world.loadSceneNow(folder.scene)) return stageFault("the scene does not build");
  for (int i = 0; i < kFrames; ++i) world.step(1.0f / 60.0f);
  return 0;
}

std::vector<std::string> sw::fuzz::seeds(const std::string& sourceDir) {
  std::vector<std::string> out;
  for (auto& [path, text] : shippedJson(sourceDir)) out.push_back(path + "\n" + nlohmann::json::parse(text).dump());
  return out;
}
