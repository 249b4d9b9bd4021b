/*
 * Checks the escaping of text for display and the cutting of quoted excerpts. Inputs are raw
 * bytes, including malformed UTF-8, compared with the exact escaped text.
 */
#include <gtest/gtest.h>

#include "engine/core/Printable.h"

using namespace sw;

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsOtherText) {
  struct Case {
    // Some literals below are split in two because a hex escape takes in every hex digit that
    // follows: the "e" after \x9f would otherwise become part of it.
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"tab\there\nnul" + std::string(1, '\0'), "tab\\x09here\\x0anul\\x00"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"Gr\xc3\xb6\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x8e\xb2",
       "Gr\xc3\xb6\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},            // a sequence that stops short
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xc2\x85", "\\u{0085}"},                     // a C1 control
      {"abc\xe2\x80\xae"
       "cba",
       "abc\\u{202e}cba"},  // a right-to-left override
      {"\xe2\x80\xa8", "\\u{2028}"},
  };
  for (auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}

// Quotes and backslashes inside the text get a backslash, so they cannot be taken for the closing
// quote. The dots stand outside the quotes and appear only when something was cut: six letters fit
// a limit of 6, seven do not.
TEST(Printable, ExcerptsCountCharactersAndQuoteUnambiguously) {
  EXPECT_EQ(quotedExcerpt(""), "\"\"");
  EXPECT_EQ(quotedExcerpt("say \"hi\" \\"), "\"say \\\"hi\\\" \\\\\"");
  EXPECT_EQ(quotedExcerpt("abcdef", 6), "\"abcdef\"");
  EXPECT_EQ(quotedExcerpt("abcdefg", 6), "\"abcdef\"...");
  // Three two-byte letters are three characters, and an escaped byte is one.
  EXPECT_EQ(quotedExcerpt("\xc3\xa9\xc3\xa9\xc3\xa9\x01x", 4), "\"\xc3\xa9\xc3\xa9\xc3\xa9\\x01\"...");
  EXPECT_EQ(quotedExcerpt(std::string(10000, '\x01'), 3), "\"\\x01\\x01\\x01\"...");
}

}  // namespace
