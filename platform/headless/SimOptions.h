#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/LocalDateTime.h"

namespace sw {

// Command-line options of the headless runner.
struct SimOptions {
  // Bounds that keep every run's frame count and clock well inside their types.
  static constexpr double kMaxSeconds = 1e6;
  static constexpr long kMaxFrames = 100'000'000;
  static constexpr double kMinDt = 1e-6;
  static constexpr double kMaxDt = 1.0 / 3.0;
  static constexpr double kDefaultSeconds = 60;
  static constexpr double kPlaySeconds = 90;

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

  // Parses argv; on a bad option returns nullopt and sets `error`, which quotes at most a short
  // printable excerpt of what it was given.
  static std::optional<LocalDateTime> parseClock(std::string text);
  static std::optional<SimOptions> parse(const std::vector<std::string>& args, std::string& error);

  // Frames the run takes: --frames, else --seconds (or the default) at --dt.
  long frameCount() const;
};

}  // namespace sw
