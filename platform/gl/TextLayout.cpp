#include "platform/gl/TextLayout.h"

#include <algorithm>

#include "platform/gl/Utf8.h"

namespace sw {

namespace {
std::vector<std::vector<int>> splitLines(const std::string& text) {
  std::vector<std::vector<int>> lines(1);
  for (int cp : decodeUtf8(text)) {
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  return lines;
}
}  // namespace

Vec2 TextLayout::measure(const FontAtlas& font, const std::string& text, float size) {
  float k = size / font.pixelHeight();
  auto lines = splitLines(text);
  float w = 0;
  for (auto& l : lines) w = std::max(w, font.lineWidth(l));
  float h = font.ascent() - font.descent() + (static_cast<float>(lines.size()) - 1) * font.lineHeight();
  return {w * k, h * k};
}

std::vector<TextLayout::Quad> TextLayout::layout(const FontAtlas& font, const std::string& text, Vec2 boxMin,
                                                 Vec2 boxSize, float size, Vec2 align) {
  std::vector<Quad> out;
  if (text.empty() || size <= 0) return out;
  float k = size / font.pixelHeight();
  auto lines = splitLines(text);
  float blockH = (font.ascent() - font.descent() + (static_cast<float>(lines.size()) - 1) * font.lineHeight()) * k;
  float top = boxMin.y + (boxSize.y - blockH) * align.y + blockH;
  float baseline = top - font.ascent() * k;
  for (auto& line : lines) {
    float w = font.lineWidth(line) * k;
    float pen = boxMin.x + (boxSize.x - w) * align.x;
    for (size_t i = 0; i < line.size(); ++i) {
      const FontAtlas::Glyph& g = font.glyph(line[i]);
      if (g.x1 > g.x0)
        out.push_back({pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k, baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
      pen += g.advance * k;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1]) * k;
    }
    baseline -= font.lineHeight() * k;
  }
  return out;
}

}  // namespace sw
