// Runs a fuzz target's entry point without libFuzzer: over its seeds and over saved inputs, so
// that every crash once found stays a test.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, so it runs as an input of zero
// bytes.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void runOne(const std::string& bytes, const std::string& what) {
  // Printed before the run: a target reports a failure by aborting, so the last such line names
  // the input at fault.
  std::fprintf(stderr, "input %s (%zu bytes)\n", what.c_str(), bytes.size());
  // A copy of exactly the input's size, so that reads past its end are caught as under libFuzzer.
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr,
                 "usage: %s [--seeds] [--write-seeds DIR] [FILE | DIR]...\n"
                 "  --seeds            run the inputs made from the shipped content\n"
                 "  --write-seeds DIR  write them into DIR, one file each, for a fuzzer's corpus\n"
                 "  FILE | DIR         run saved inputs (each file of a folder)\n",
                 argv[0]);
    // Exit code 2 means wrong usage, 1 means that seeds or a named input could not be found.
    return 2;
  }
  size_t seeds = 0, saved = 0;
  // Kept apart from the counts, so that an empty folder still prints its zero totals while
  // --write-seeds alone prints none.
  bool ran = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seeds" || args[i] == "--write-seeds") {
      auto made = sw::fuzz::seeds(SW_SOURCE_DIR);
      if (made.empty()) {
        std::fprintf(stderr, "no seeds could be made from %s/content\n", SW_SOURCE_DIR);
        return 1;
      }
      if (args[i] == "--write-seeds") {
        // Steps onto the folder's name, which the loop would otherwise take for a saved input.
        if (++i >= args.size()) {
          std::fprintf(stderr, "--write-seeds needs a folder\n");
          return 2;
        }
        fs::create_directories(args[i]);
        for (size_t k = 0; k < made.size(); ++k) {
          char name[32];
          // Seed 7 becomes seed-007; numbers above 999 simply grow wider. A file already there
          // under the same name is overwritten.
          std::snprintf(name, sizeof name, "seed-%03zu", k);
          std::ofstream(fs::path(args[i]) / name, std::ios::binary) << made[k];
        }
        std::printf("wrote %zu seeds to %s\n", made.size(), args[i].c_str());
        continue;
      }
      for (size_t k = 0; k < made.size(); ++k) runOne(made[k], "seed " + std::to_string(k));
      seeds += made.size();
      ran = true;
      continue;
    }
    fs::path p = args[i];
    ran = true;
    // With an error code the checks below answer false for an unreadable path instead of throwing,
    // which leads to the message at the end.
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (auto& e : fs::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      // Directory order is unspecified; sorting replays a folder the same way each time. Files in
      // its subfolders are not run.
      std::sort(files.begin(), files.end());
      for (auto& f : files) runOne(slurp(f), f.string());
      saved += files.size();
    } else if (fs::is_regular_file(p, ec)) {
      runOne(slurp(p), p.string());
      ++saved;
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", p.c_str());
      return 1;
    }
  }
  if (ran) std::printf("ran %zu seeds and %zu saved inputs without a fault\n", seeds, saved);
  return 0;
}
