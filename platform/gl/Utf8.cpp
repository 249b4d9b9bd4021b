/*
 * Turns UTF-8 bytes into code points in one pass, putting '?' for each byte that cannot start or
 * complete a sequence.
 */
#include "platform/gl/Utf8.h"

namespace sw {

std::vector<int> decodeUtf8(const std::string& s) {
  std::vector<int> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The lead byte keeps its low 5, 4 or 3 bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    int cp = extra <= 0 ? c : c & (0x3F >> extra);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      // Only one byte is skipped, so a valid character right after a broken one is still read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace sw
