#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/LocalDateTime.h"

namespace sw {

// Command-line options of the headless runner.
struct SimOptions {
  std::string command;  // sim, play, check
  std::string scene = "MainMenu";
  std::optional<double> seconds;
  std::optional<long> frames;
  float dt = 1.0f / 60.0f;
  uint64_t seed = 1;
  std::string contentDir = "content";
  std::string dataDir;
  std::string inputFile;
  std::string clock;   // the wall clock's start, "YYYY-MM-DDTHH:MM:SS"; empty: a fixed start (sim) or the machine's (play)
  std::string locale;  // numbers shown in the game take its decimal separator; empty keeps "."
  bool trace = true;   // print what changes while the scene runs

  // Parses argv; on a bad option returns nullopt and sets `error`.
  static std::optional<LocalDateTime> parseClock(std::string text);
  static std::optional<SimOptions> parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace sw
