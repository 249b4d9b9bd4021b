#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What every fuzz target shares: the same entry point serves libFuzzer and the replay of saved
// inputs under ctest, and each target says how to seed itself from the shipped content.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace sw::fuzz {

// The target's first inputs, made from the content folder of the source tree at `sourceDir`.
std::vector<std::string> seeds(const std::string& sourceDir);

// Every regular file under `dir`, by path relative to it ('/' between folders).
std::map<std::string, std::string> readTree(const std::string& dir);

// Keeps the game's log lines, expected by the thousand, off standard error.
void silenceLog();

}  // namespace sw::fuzz
