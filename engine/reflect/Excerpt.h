#pragma once
// Level data quoted in error messages: short, and safe to print whatever bytes the data holds.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sw {

// Longest part of a text or value that a message quotes, in characters.
inline constexpr size_t kExcerptLength = 40;

// A value as a message shows it: numbers, truth values and nothing as JSON writes them, texts
// quoted, lists and objects by their kind and size.
std::string excerpt(const nlohmann::json& j);
// A text from the data, quoted the same way.
std::string excerptText(std::string_view text);

}  // namespace sw
