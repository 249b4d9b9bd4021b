#include <gtest/gtest.h>

#include "platform/gl/TextLayout.h"

namespace sw {
namespace {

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
  EXPECT_GT(two[0].y0, two[1].y1 - 5);
  Vec2 one = TextLayout::measure(font(), "A", 30), both = TextLayout::measure(font(), "A\nB", 30);
  EXPECT_NEAR(both.y - one.y, font().lineHeight() * 30 / font().pixelHeight(), 0.01);
  auto odd = TextLayout::layout(font(), "\xE2\x98\x83", {0, 0}, {100, 100}, 30, {0, 0});  // a snowman
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].u0, font().glyph('?').u0);
  EXPECT_TRUE(TextLayout::layout(font(), "", {0, 0}, {10, 10}, 30, {0, 0}).empty());
}

}  // namespace
}  // namespace sw
