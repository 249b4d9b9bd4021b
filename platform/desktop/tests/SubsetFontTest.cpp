// The browser build's cut-down font draws exactly as the full one for every character the atlas
// bakes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/FontAtlasGlyphs.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Bakes both fonts the same way and compares them in three steps: the atlas picture, each glyph's
// metrics, then the kerning of each pair.
TEST(SubsetFont, BakesTheSameAtlasAsTheFullFont) {
  if (std::system("command -v pyftsubset >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pyftsubset is not installed (apt-get install fonttools)";
  const std::string full = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  fs::path out = fs::temp_directory_path() / ("sw-subset-" + std::to_string(::getpid()) + ".ttf");
  std::string cmd = "python3 " SW_SOURCE_DIR "/platform/web/subset_font.py " + full + " " + out.string() +
                    " " SW_SOURCE_DIR "/platform/gl/FontAtlasGlyphs.h";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  FontAtlas a = FontAtlas::load(full), b = FontAtlas::load(out.string());
  // The size is read before the file goes; the atlas keeps its own copy of the font data, so
  // kerning still works after the removal.
  auto size = fs::file_size(out);
  fs::remove(out);
  EXPECT_LT(size, fs::file_size(full) / 10);

  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  EXPECT_TRUE(a.pixels() == b.pixels()) << "the same outlines in the same places";
  EXPECT_EQ(a.lineHeight(), b.lineHeight());
  std::vector<int> cps;
  for (GlyphRange r : kFontAtlasGlyphs)
    for (int c = r.first; c <= r.last; ++c) cps.push_back(c);
  for (int c : cps) {
    const auto &ga = a.glyph(c), &gb = b.glyph(c);
    // glyph() falls back to '?' for a character it lacks, so one missing from just the small font
    // shows up here as U+3F against its own code.
    EXPECT_EQ(ga.codepoint, gb.codepoint) << "U+" << std::hex << c;
    EXPECT_EQ(ga.advance, gb.advance) << "U+" << std::hex << c;
  }
  int kerned = 0;
  for (int l : cps)
    for (int r : cps) {
      // The ranges hold 201 characters, giving 201 * 201 = 40401 pairs; ASSERT stops at the first
      // mismatch instead of reporting thousands.
      float k = a.kerning(l, r);
      kerned += k != 0;
      ASSERT_EQ(k, b.kerning(l, r)) << "U+" << std::hex << l << " U+" << r;
    }
  EXPECT_GT(kerned, 100) << "the font kerns, so the comparison means something";
}

}  // namespace
}  // namespace sw
