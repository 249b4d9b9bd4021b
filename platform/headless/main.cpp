// The headless runner: runs scenes without a window, for play-throughs, tests and benchmarks.
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "platform/headless/BuildCheck.h"
#include "platform/headless/ProgressCheck.h"
#include "platform/headless/SimOptions.h"
#include "platform/headless/SimRunner.h"
#include "platform/headless/SquareClearanceCheck.h"
#include "platform/headless/TowerHealthCheck.h"
#include "platform/headless/TowerVolumeCheck.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = sw::SimOptions::parse(args, error);
  if (!opts) {
    std::cerr
        << "soulward: " << error << "\n"
        << "usage: soulward_headless sim [SCENE] [--seconds S | --frames N] [--dt SECONDS] [--seed K]\n"
        << "                         [--input SCRIPT] [--content DIR] [--data-dir DIR] [--locale NAME]\n"
        << "                         [--clock YYYY-MM-DDTHH:MM:SS]\n"
        << "                         [--quiet]\n"
        << "       soulward_headless play | check\n";
    return 2;
  }
  std::unique_ptr<sw::Content> content;
  try {
    content = sw::Content::loadDirectory(opts->contentDir);
    if (opts->command == "check") {
      content->checkScenes();
      for (const auto& w : sw::TowerVolumeCheck::warnings(*content)) std::cerr << "warning: " << w << "\n";
      for (const auto& w : sw::TowerHealthCheck::warnings(*content)) std::cerr << "warning: " << w << "\n";
      for (const auto& w : sw::BuildCheck::warnings(*content)) std::cerr << "warning: " << w << "\n";
      for (const auto& w : sw::SquareClearanceCheck::warnings(*content)) std::cerr << "warning: " << w << "\n";
      for (const auto& w : sw::ProgressCheck::warnings(*content)) std::cerr << "warning: " << w << "\n";
      std::cout << "content is sound: " << content->assets().size() << " assets, "
                << content->sceneNames().size() << " scenes\n";
      return 0;
    }
  } catch (const sw::LoadError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (opts->command == "play") {
    if (!opts->seconds && !opts->frames) opts->seconds = 90;
  } else if (opts->command != "sim") {
    std::cerr << "soulward: unknown command " << opts->command << "\n";
    return 2;
  }
  sw::SimRunner runner(*content, *opts, std::cout);
  return runner.run();
}
