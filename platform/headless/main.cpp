// The headless runner: runs scenes without a window, for play-throughs, tests and benchmarks.
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Printable.h"
#include "platform/headless/ContentCheck.h"
#include "platform/headless/SimOptions.h"
#include "platform/headless/SimRunner.h"

// Parses the options, loads the content folder, then either checks it and ends or hands it to
// SimRunner, whose result becomes the exit code. Bad arguments end with 2; a failed load or check
// ends with 1, so a script can tell the two apart.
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
  // Declared outside the try because the runner below works on the loaded content after the block
  // has ended.
  std::unique_ptr<sw::Content> content;
  try {
    content = sw::Content::loadDirectory(opts->contentDir);
    if (opts->command == "check") {
      const auto report = sw::ContentCheck::run(*content);
      for (const auto& w : report.warnings) std::cerr << "warning: " << sw::printable(w) << "\n";
      for (const auto& e : report.errors) std::cerr << "error: " << sw::printable(e) << "\n";
      // Only errors fail the check: with three warnings and no error it still prints the summary
      // and returns 0.
      if (!report.errors.empty()) return 1;
      std::cout << "content is sound: " << content->assets().size() << " assets, "
                << content->sceneNames().size() << " scenes\n";
      return 0;
    }
  } catch (const sw::LoadError& e) {
    std::cerr << sw::printable(e.what()) << "\n";
    return 1;
  } catch (const std::exception& e) {  // a folder that cannot be walked, say
    std::cerr << "soulward: " << sw::printable(e.what()) << "\n";
    return 1;
  }
  // The runner gets its two output streams from here instead of naming them itself.
  sw::SimRunner runner(*content, *opts, std::cout, std::cerr);
  return runner.run();
}
