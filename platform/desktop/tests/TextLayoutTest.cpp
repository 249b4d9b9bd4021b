/*
 * Lays out short texts with a real font and checks the quads against the box they were given:
 * alignment, line stacking, fallback and wrapping. Coordinates have y pointing up, and each quad
 * is larger than its visible letter by the distance field's padding, hence the small tolerances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/TextLayout.h"

namespace sw {
namespace {

// Baked on first use and shared by the tests, since baking the whole atlas is slow.
const FontAtlas& font() {
  static FontAtlas f = FontAtlas::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

TEST(TextLayout, AlignsEachLineInItsBox) {
  struct Case {
    Vec2 align;
    float left,
        right;  // where the line may start and end, as box fractions (quads carry the glyphs' padding)
  };
  const Case cases[] = {{{0, 1}, 0.0f, 0.5f}, {{0.5f, 0.5f}, 0.25f, 0.75f}, {{1, 0}, 0.5f, 1.0f}};
  for (const Case& c : cases) {
    auto quads = TextLayout::layout(font(), "Wave 10", {100, 50}, {400, 100}, 40, c.align);
    ASSERT_EQ(quads.size(), 6u);  // the space draws nothing
    float x0 = quads.front().x0, x1 = quads.back().x1;
    // At size 40 the text has the baked size, so the padding is 6 pixels and 7 leaves one to
    // spare. Centred text must start at or after 100 + 400 * 0.25 - 7 = 193 and end by 407.
    EXPECT_GE(x0, 100 + 400 * c.left - 7) << c.align.x;
    EXPECT_LE(x1, 100 + 400 * c.right + 7) << c.align.x;
    EXPECT_GT(x1 - x0, 100);
    for (auto& q : quads) {
      EXPECT_GE(q.y0, 50 - 12);
      EXPECT_LE(q.y1, 150 + 4);
    }
  }
}

TEST(TextLayout, LinesStackDownwardsAndUnknownCharactersFallBack) {
  auto two = TextLayout::layout(font(), "A\nB", {0, 0}, {100, 200}, 30, {0, 0.5f});
  ASSERT_EQ(two.size(), 2u);
  // The first line's bottom lies above the second line's top, give or take the padding of both
  // quads.
  EXPECT_GT(two[0].y0, two[1].y1 - 5);
  Vec2 one = TextLayout::measure(font(), "A", 30), both = TextLayout::measure(font(), "A\nB", 30);
  EXPECT_NEAR(both.y - one.y, font().lineHeight() * 30 / font().pixelHeight(), 0.01);
  // Three UTF-8 bytes make one character, so a single quad is expected, not three.
  auto odd = TextLayout::layout(font(), "\xE2\x98\x83", {0, 0}, {100, 100}, 30, {0, 0});  // a snowman
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].u0, font().glyph('?').u0);
  EXPECT_TRUE(TextLayout::layout(font(), "", {0, 0}, {10, 10}, 30, {0, 0}).empty());
}

TEST(TextLayout, LongLinesWrapAtSpacesToTheBoxWidth) {
  const std::string prompt = "Gather souls and build towers before the first wave!";
  // k turns baked pixels into text pixels: 30 / 40 = 0.75, which makes the padding 6 * 0.75 = 4.5.
  const float size = 30, k = size / font().pixelHeight(), pad = font().spread() * k;
  auto lineCount = [](const std::vector<TextLayout::Quad>& quads) {
    std::vector<float> tops;
    // Letters of one line differ a little in height, while lines are about 30 apart, so tops
    // closer than 12 count as the same line.
    for (auto& q : quads)
      if (std::none_of(tops.begin(), tops.end(), [&](float t) { return std::abs(t - q.y1) < 12; }))
        tops.push_back(q.y1);
    return tops.size();
  };
  struct Case {
    std::string text;
    float width;
    size_t lines;
    bool staysInside;
  } cases[] = {
      {prompt, 2000, 1, true},
      {prompt, 300, 3, true},
      {"A\nB", 300, 2, true},
      {"Tiny  gap", 80, 2, true},  // a break inside a run of spaces drops it
      {"Unbreakable 12345678901234567890", 100, 2, false},  // too wide a word keeps a line of its own
  };
  for (auto& c : cases) {
    auto quads = TextLayout::layout(font(), c.text, {50, 0}, {c.width, 400}, size, {0.5f, 0.5f});
    EXPECT_EQ(lineCount(quads), c.lines) << c.text << " in " << c.width;
    size_t visible = std::count_if(c.text.begin(), c.text.end(), [](char ch) { return ch != ' ' && ch != '\n'; });
    // One quad for each visible character shows that wrapping neither loses nor repeats a letter.
    EXPECT_EQ(quads.size(), visible) << c.text;
    Vec2 m = TextLayout::measure(font(), c.text, size, c.width);
    // The first line counts without the line gap and each further one adds a full lineHeight.
    EXPECT_NEAR(m.y, (font().ascent() - font().descent() + float(c.lines - 1) * font().lineHeight()) * k, 0.01f)
        << c.text;
    if (!c.staysInside) continue;
    EXPECT_LE(m.x, c.width) << c.text;
    for (auto& q : quads) {
      EXPECT_GE(q.x0, 50 - pad - 0.5f) << c.text;
      EXPECT_LE(q.x1, 50 + c.width + pad + 0.5f) << c.text;
    }
  }
}

}  // namespace
}  // namespace sw
