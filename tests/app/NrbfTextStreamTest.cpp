/*
 * Checks the wrapping of one text as a string record in a small binary stream, and its unwrapping.
 * encode() is compared byte for byte, then its output is cut, altered or extended to see that
 * decode() refuses it. A refusal gives a false result and puts the reason in the string passed
 * along.
 */
#include <gtest/gtest.h>

#include "engine/app/NrbfTextStream.h"

using namespace sw;

namespace {

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(NrbfTextStream, LaysOutHeaderStringRecordAndEnd) {
  auto s = NrbfTextStream::encode("ab");
  // Bytes 0 to 16 are the header. The string record starts at 17 with 0x06 and a four-byte number,
  // its length follows at 22, then the text, and 0x0B closes the stream.
  EXPECT_EQ(s, bytesOf({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x06, 1, 0, 0, 0, 2, 'a', 'b',
                        0x0B}));
}

TEST(NrbfTextStream, LengthTakesSevenBitsPerByte) {
  struct Case {
    std::uint32_t length;
    std::vector<std::uint8_t> prefix;
  };
  // The low seven bits go first, and the top bit says that more follow. 200 is 72 plus 128: 72
  // with the top bit set is 0xC8, then comes 0x01. The other lengths sit on either side of a
  // change in size.
  for (const Case& c : {Case{0, bytesOf({0x00})}, Case{127, bytesOf({0x7F})}, Case{128, bytesOf({0x80, 0x01})},
                        Case{200, bytesOf({0xC8, 0x01})}, Case{16383, bytesOf({0xFF, 0x7F})},
                        Case{16384, bytesOf({0x80, 0x80, 0x01})}}) {
    std::vector<std::uint8_t> out;
    NrbfTextStream::appendLength(out, c.length);
    EXPECT_EQ(out, c.prefix) << c.length;
  }
  std::string text(200, 'x');
  auto s = NrbfTextStream::encode(text);
  EXPECT_EQ(s[22], 0xC8);
  EXPECT_EQ(s[23], 0x01);
  std::string why;
  EXPECT_EQ(NrbfTextStream::decode(s, why), text) << why;
}

TEST(NrbfTextStream, RefusesEveryDamagedStream) {
  const std::string text(300, 'j');
  const auto good = NrbfTextStream::encode(text);
  std::string why;
  ASSERT_EQ(NrbfTextStream::decode(good, why), text);

  // Every cut short of the whole.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(NrbfTextStream::decode(cut, why)) << "cut at " << n;
  }
  // Any byte of the header and string record changed.
  for (size_t i = 0; i < 22; ++i) {
    auto bad = good;
    bad[i] ^= 0x01;
    EXPECT_FALSE(NrbfTextStream::decode(bad, why)) << "byte " << i;
  }
  auto padded = good;
  // The stream up to here is whole, so only the extra byte can cause the refusal.
  padded.push_back(0);
  EXPECT_FALSE(NrbfTextStream::decode(padded, why));
  EXPECT_EQ(why, "bytes follow the end record");

  auto noEnd = good;
  noEnd.back() = 0x0C;
  EXPECT_FALSE(NrbfTextStream::decode(noEnd, why));

  // Six length bytes, and a length far past the end.
  auto head = std::vector<std::uint8_t>(good.begin(), good.begin() + 22);
  auto longLength = head;
  // Five bytes with the top bit set ask for a sixth.
  for (int b : {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) longLength.push_back(static_cast<std::uint8_t>(b));
  longLength.push_back(0x0B);
  EXPECT_FALSE(NrbfTextStream::decode(longLength, why));
  EXPECT_EQ(why, "its text length takes more than five bytes");
  auto pastEnd = head;
  // These five bytes are a well-formed length, 2147483647, with a single byte of text behind it.
  for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x61, 0x0B}) pastEnd.push_back(static_cast<std::uint8_t>(b));
  EXPECT_FALSE(NrbfTextStream::decode(pastEnd, why));
  EXPECT_EQ(why, "its text runs past the end of the file");
}

}  // namespace
