/*
 * Wraps one text in a fixed prefix, a variable-size length and an end byte, and unwraps it again.
 * decode walks the bytes once with a single position, checking each part before it reads on, and
 * gives the text only when the position ends exactly on the last byte.
 */
#include "engine/app/NrbfTextStream.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sw {

namespace {
// Header record, then the string record's type and object id: everything before the length.
constexpr std::array<std::uint8_t, 22> kPrefix = {
    0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00};
constexpr std::uint8_t kMessageEnd = 0x0B;
}  // namespace

// Writes the lowest seven bits first: 300 leaves 44 with the top bit set (0xAC), then 300 >> 7 = 2
// (0x02). The loop tests at its end so that a length of 0 still writes one byte.
void NrbfTextStream::appendLength(std::vector<std::uint8_t>& out, std::uint32_t length) {
  do {
    std::uint8_t b = length & 0x7F;
    length >>= 7;
    if (length) b |= 0x80;
    out.push_back(b);
  } while (length);
}

std::vector<std::uint8_t> NrbfTextStream::encode(std::string_view text) {
  std::vector<std::uint8_t> out(kPrefix.begin(), kPrefix.end());
  appendLength(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(kMessageEnd);
  return out;
}

std::optional<std::string> NrbfTextStream::decode(std::span<const std::uint8_t> bytes, std::string& why) {
  if (bytes.size() < kPrefix.size() || !std::equal(kPrefix.begin(), kPrefix.end(), bytes.begin())) {
    why = "it does not start with the expected header and string record";
    return std::nullopt;
  }
  std::size_t at = kPrefix.size();
  std::uint64_t length = 0;
  for (std::size_t i = 0;; ++i) {
    // Keeps the largest shift at 28, so the 64-bit sum cannot overflow; five bytes can still carry
    // 35 bits, hence the range check after the loop.
    if (i == kMaxLengthBytes) {
      why = "its text length takes more than five bytes";
      return std::nullopt;
    }
    if (at >= bytes.size()) {
      why = "it ends inside the text length";
      return std::nullopt;
    }
    std::uint8_t b = bytes[at++];
    length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    why = "its text length is out of range";
    return std::nullopt;
  }
  // Compared with what is left rather than by adding to the position; at never passes the size
  // here, so the subtraction cannot wrap.
  if (length > bytes.size() - at) {
    why = "its text runs past the end of the file";
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::size_t>(length));
  at += static_cast<std::size_t>(length);
  if (at >= bytes.size() || bytes[at] != kMessageEnd) {
    why = "the end record is missing after the text";
    return std::nullopt;
  }
  if (at + 1 != bytes.size()) {
    why = "bytes follow the end record";
    return std::nullopt;
  }
  return text;
}

}  // namespace sw
