#pragma once
// Reading the content folder: every fault, from a folder that cannot be listed to a value nested
// too deep, is a LoadError that names the file as the folder was given.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sw::contentfiles {

// Deepest nesting of lists and objects a content file may hold. Every reader of level data walks
// it recursively; the browser's stack is small.
inline constexpr int kMaxDepth = 64;
// Largest content file read, in bytes.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;

// The .json files under `dir`, by path relative to it, with their text.
std::map<std::string, std::string> readFolder(const std::string& dir);

// The JSON of a file's text; `file` names it in the error.
nlohmann::json parse(const std::string& file, const std::string& text);

}  // namespace sw::contentfiles
