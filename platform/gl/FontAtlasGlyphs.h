#pragma once

namespace sw {

// The characters the font atlas bakes: what the game's texts use, Latin letters with the accents
// of Western European languages, and a few signs; others draw as '?'. The browser build ships a
// font cut down to exactly these (platform/web/subset_font.py reads the ranges from this file),
// so keep one {first, last} pair a line.
struct GlyphRange {
  int first, last;
};

inline constexpr GlyphRange kFontAtlasGlyphs[] = {
    {0x0020, 0x007E},  // printable ASCII
    {0x00A0, 0x00FF},  // Latin-1: accented letters, signs
    {0x2013, 0x2014},  // en and em dash
    {0x2018, 0x2019},  // single quotes
    {0x201C, 0x201D},  // double quotes
    {0x2022, 0x2022},  // bullet
    {0x2026, 0x2026},  // ellipsis
    {0x20AC, 0x20AC},  // euro sign
    {0x2212, 0x2212},  // minus sign
};

}  // namespace sw
