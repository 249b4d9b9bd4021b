/*
 * Turns UTF-8 text into positioned glyph quads, or just its size. Both routes split the text at
 * newlines, wrap it in the font's baked pixels, then scale by size / pixelHeight, so measure() and
 * layout() agree on the line breaks for the same width. Vertical positions grow upwards, and lines
 * are placed from the top down.
 */
#include "platform/gl/TextLayout.h"

#include <algorithm>

#include "platform/gl/Utf8.h"

namespace sw {

namespace {
using Line = std::vector<int>;

// There is at least one line, even for empty text, and a trailing newline adds an empty one that
// counts towards the height. Carriage returns are dropped, so both newline styles give the same
// lines.
std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines(1);
  for (int cp : decodeUtf8(text)) {
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  return lines;
}

// Breaks each line at spaces so that it fits `width` (baked pixels), greedily; the space at a
// break is dropped. A word wider than the width stays whole on a line of its own: a number split
// in two would read as two numbers.
std::vector<Line> wrapLines(const FontAtlas& font, const std::vector<Line>& lines, float width) {
  std::vector<Line> out;
  for (const Line& line : lines) {
    if (font.lineWidth(line) <= width) {
      out.push_back(line);
      continue;
    }
    Line current;
    float currentWidth = 0;
    bool first = true;
    // Running up to i == size lets a line that ends in a space yield a last, empty word, which
    // keeps that space if it fits.
    for (size_t i = 0; i <= line.size();) {
      size_t end = i;
      while (end < line.size() && line[end] != ' ') ++end;
      Line word(line.begin() + static_cast<long>(i), line.begin() + static_cast<long>(end));
      i = end + 1;
      float wordWidth = font.lineWidth(word);
      if (first) {
        current = std::move(word);
        currentWidth = wordWidth;
        first = false;
        continue;
      }
      // The joined width takes the space and the kerning on both sides of it.
      float joined = currentWidth + font.glyph(' ').advance + wordWidth;
      if (!current.empty()) joined += font.kerning(current.back(), ' ');
      if (!word.empty()) joined += font.kerning(' ', word.front());
      // An empty current line, left by a leading space, takes the word even when it is too wide;
      // breaking there would only add a blank line.
      if (joined <= width || current.empty()) {
        current.push_back(' ');
        current.insert(current.end(), word.begin(), word.end());
        currentWidth = joined;
      } else if (!word.empty()) {
        out.push_back(std::move(current));
        current = std::move(word);
        currentWidth = wordWidth;
      }
    }
    out.push_back(std::move(current));
  }
  return out;
}

std::vector<Line> linesOf(const FontAtlas& font, const std::string& text, float size, float maxWidth) {
  auto lines = splitLines(text);
  // The limit is converted to baked pixels: 200 at size 20, with a font baked at 40, is 400. A
  // limit of 0 or less means no wrapping.
  if (maxWidth > 0 && size > 0) lines = wrapLines(font, lines, maxWidth * font.pixelHeight() / size);
  return lines;
}

// One line takes ascent minus descent, with descent negative below the baseline; each further line
// adds one line height.
float blockHeight(const FontAtlas& font, size_t lines) {
  return font.ascent() - font.descent() + (static_cast<float>(lines) - 1) * font.lineHeight();
}
}  // namespace

Vec2 TextLayout::measure(const FontAtlas& font, const std::string& text, float size, float maxWidth) {
  float k = size / font.pixelHeight();
  auto lines = linesOf(font, text, size, maxWidth);
  float w = 0;
  for (auto& l : lines) w = std::max(w, font.lineWidth(l));
  return {w * k, blockHeight(font, lines.size()) * k};
}

std::vector<TextLayout::Quad> TextLayout::layout(const FontAtlas& font, const std::string& text, Vec2 boxMin,
                                                 Vec2 boxSize, float size, Vec2 align) {
  std::vector<Quad> out;
  if (text.empty() || size <= 0) return out;
  float k = size / font.pixelHeight();
  auto lines = linesOf(font, text, size, boxSize.x);
  float blockH = blockHeight(font, lines.size()) * k;
  // Alignment shares out the spare room, 0 at the bottom and 1 at the top: a block of 40 in a box
  // of 100 at 0.5 starts 30 up, so its top is at 70. A block taller than the box spills over by
  // the same shares.
  float top = boxMin.y + (boxSize.y - blockH) * align.y + blockH;
  float baseline = top - font.ascent() * k;
  for (auto& line : lines) {
    float w = font.lineWidth(line) * k;
    float pen = boxMin.x + (boxSize.x - w) * align.x;
    for (size_t i = 0; i < line.size(); ++i) {
      const FontAtlas::Glyph& g = font.glyph(line[i]);
      // Glyphs without width, such as a space, add no quad but still move the pen.
      if (g.x1 > g.x0)
        out.push_back({pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k, baseline + g.y1 * k, g.u0, g.v0,
                       g.u1, g.v1});
      pen += g.advance * k;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1]) * k;
    }
    baseline -= font.lineHeight() * k;
  }
  return out;
}

}  // namespace sw
