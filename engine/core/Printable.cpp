#include "engine/core/Printable.h"

#include <cstdint>
#include <cstdio>

namespace sw {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` and its code point; 0 when the
// first byte does not begin one (overlong forms and surrogates included).
size_t decode(std::string_view s, uint32_t& cp) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  cp = n == 1 ? c : n == 2 ? c & 0x1fu : n == 3 ? c & 0x0fu : c & 0x07u;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3fu);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

bool unsafe(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200e || cp == 0x200f ||
         cp == 0x061c;
}

// Appends the character at the start of `s` and returns how many bytes it took.
size_t appendOne(std::string& out, std::string_view s, bool quoting) {
  uint32_t cp = 0;
  size_t n = decode(s, cp);
  char buf[16];
  if (n == 0) {
    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[0]));
    out += buf;
    return 1;
  }
  if (unsafe(cp)) {
    if (cp < 0x80)
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
    else
      std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(cp));
    out += buf;
    return n;
  }
  if (quoting && (cp == '"' || cp == '\\')) out += '\\';
  out.append(s.substr(0, n));
  return n;
}

}  // namespace

std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) s.remove_prefix(appendOne(out, s, false));
  return out;
}

std::string quotedExcerpt(std::string_view s, size_t maxChars) {
  std::string out = "\"";
  for (size_t shown = 0; !s.empty() && shown < maxChars; ++shown) s.remove_prefix(appendOne(out, s, true));
  out += '"';
  if (!s.empty()) out += "...";
  return out;
}

}  // namespace sw
