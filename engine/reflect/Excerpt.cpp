#include "engine/reflect/Excerpt.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sw {

namespace {

// Bytes of the UTF-8 sequence starting at s[i] when it is well formed and printable, else 0.
size_t printableSequence(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= 0x20 && c < 0x7f) return 1;
  size_t n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
  if (n < 2 || i + n > s.size()) return 0;
  uint32_t cp = c & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3f);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool bad = cp > 0x10ffff || (cp >= 0xd800 && cp < 0xe000) || (cp >= 0x80 && cp < 0xa0);
  return overlong || bad ? 0 : n;
}

}  // namespace

std::string quotedText(std::string_view text) {
  std::string out = "\"";
  size_t chars = 0, i = 0;
  while (i < text.size() && chars < kExcerptLength) {
    const char c = text[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
    } else if (size_t n = printableSequence(text, i)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
      ++i;
    }
    ++chars;
  }
  if (i < text.size()) out += "...";
  return out + "\"";
}

std::string excerpt(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      return quotedText(j.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return "a list of " + std::to_string(j.size()) + (j.size() == 1 ? " entry" : " entries");
    case nlohmann::json::value_t::object:
      return "an object of " + std::to_string(j.size()) + (j.size() == 1 ? " member" : " members");
    case nlohmann::json::value_t::binary:
      return "binary data";
    default:
      return j.dump();
  }
}

}  // namespace sw
