#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {

// Command-line options of the desktop game.
struct DesktopOptions {
  std::string scene = "MainMenu";
  std::string contentDir = "content";
  std::string dataDir;  // empty: the player's own data folder
  uint64_t seed = 1;
  std::string inputFile;
  std::optional<long> frames;  // stop after this many frames
  std::optional<float> dt;     // fixed frame time instead of the real one (repeatable runs)
  std::string screenshot;      // PNG written after the last frame
  int width = 1280, height = 720;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool hidden = false;  // no window on the desktop (tests)
  bool stats = false;   // start with the frame statistics shown, as F3 does
  // When the program started (the options are made first), for the time to the first frame.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::string locale;  // numbers shown in the game take its decimal separator; empty keeps "."

  // Parses argv (without the program name); on a bad option returns nullopt and sets `error`.
  static std::optional<DesktopOptions> parse(const std::vector<std::string>& args, std::string& error);
  static const char* usage();
};

}  // namespace sw
