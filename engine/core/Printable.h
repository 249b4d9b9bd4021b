#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sw {

// Text from files and command lines can hold anything. These keep a message on one line and safe
// for a terminal: control characters, bidirectional overrides and bytes that are not UTF-8 come out
// as \xNN or \u{NNNN}; other UTF-8 stays as it is.
std::string printable(std::string_view s);

// At most `maxChars` characters of `s`, made printable and in double quotes (with \" and \\), and
// "..." after the closing quote when it was cut.
std::string quotedExcerpt(std::string_view s, size_t maxChars = 40);

}  // namespace sw
