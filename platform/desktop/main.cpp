// The desktop game: a window, the mouse as a finger and the keyboard as the on-screen controls.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/DesktopOptions.h"

namespace {
// The locale the C library would write numbers in, by the variables' precedence.
std::string numericLocale() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = sw::DesktopOptions::parse(args, error);
  if (!opts) {
    std::cerr << "soulward: " << error << "\n" << sw::DesktopOptions::usage();
    return 2;
  }
  opts->locale = numericLocale();
  try {
    auto content = sw::Content::loadDirectory(opts->contentDir);
    sw::DesktopGame game(*content, *opts);
    return game.run();
  } catch (const sw::LoadError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "soulward: " << e.what() << "\n";
    return 1;
  }
}
