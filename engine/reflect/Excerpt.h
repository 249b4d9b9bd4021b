#pragma once
// Level data quoted in error messages: short, and safe to print whatever bytes the data holds.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sw {

// Longest part of a text or value that a message quotes, in characters.
inline constexpr size_t kExcerptLength = 40;

// `text` in double quotes, cut after kExcerptLength characters ("..." marks the cut), with
// control characters, quotes, backslashes and bytes that are not UTF-8 escaped.
std::string quotedText(std::string_view text);
// A value as a message shows it: numbers, truth values and nothing as JSON writes them, texts
// quoted, lists and objects by their kind and size.
std::string excerpt(const nlohmann::json& j);

}  // namespace sw
