#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

// The smallest stream of the binary remoting format that carries one text: a serialisation
// header record (root id 1, header id -1, version 1.0), one string record with object id 1 and a
// length-prefixed UTF-8 text, and a message-end record. Integers are little-endian; the length
// takes seven bits per byte, low bits first, the top bit set on every byte but the last.
class NrbfTextStream {
 public:
  static constexpr std::size_t kMaxLengthBytes = 5;

  static std::vector<std::uint8_t> encode(std::string_view text);
  // The text, or nothing with `why` set: the stream is untrusted, so the header must match byte
  // for byte, the length may take at most five bytes and stay inside the stream, the end record
  // must follow the text and nothing may follow it.
  static std::optional<std::string> decode(std::span<const std::uint8_t> bytes, std::string& why);

  static void appendLength(std::vector<std::uint8_t>& out, std::uint32_t length);
};

}  // namespace sw
