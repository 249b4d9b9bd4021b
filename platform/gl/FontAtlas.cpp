/*
 * Turns a TrueType font into a single texture of signed-distance glyphs and answers metric
 * questions about it. Loading reads the file, bakes each wanted character, packs the pictures into
 * rows and, once the final height is known, works out the texture coordinates. Glyphs end up
 * sorted by codepoint, which the binary search in glyph() depends on. The font bytes and the
 * parser state stay in the object because kerning is read from them on demand.
 */
#include "platform/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

#include "platform/gl/FontAtlasGlyphs.h"

namespace sw {

namespace {
std::vector<int> bakedCodepoints() {
  std::vector<int> cps;
  for (GlyphRange r : kFontAtlasGlyphs)
    for (int c = r.first; c <= r.last; ++c) cps.push_back(c);
  return cps;
}
}  // namespace

FontAtlas FontAtlas::load(const std::string& path, float pixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font " + path);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromMemory(std::move(data), pixelHeight);
}

FontAtlas FontAtlas::fromMemory(std::vector<unsigned char> ttf, float pixelHeight) {
  FontAtlas a;
  a.ttf_ = std::move(ttf);
  a.pixelHeight_ = pixelHeight;
  a.info_.resize(sizeof(stbtt_fontinfo));
  auto* info = reinterpret_cast<stbtt_fontinfo*>(a.info_.data());
  // The empty check comes first because the stb calls read the data straight away.
  if (a.ttf_.empty() || !stbtt_InitFont(info, a.ttf_.data(), stbtt_GetFontOffsetForIndex(a.ttf_.data(), 0)))
    throw std::runtime_error("not a TrueType font");
  a.scale_ = stbtt_ScaleForPixelHeight(info, pixelHeight);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  a.ascent_ = asc * a.scale_;
  a.descent_ = desc * a.scale_;
  a.lineGap_ = gap * a.scale_;

  const int pad = static_cast<int>(a.spread_);
  // The stored value falls from 128 on the outline by 128 / 6 = 21.3 a pixel, reaching 0 just at
  // the 6 pixel padding, so the field is not cut off at the glyph's border.
  const float onEdge = 128, distScale = onEdge / a.spread_;
  a.width_ = 1024;
  // Shelf packing, row by row; the atlas grows downwards as needed.
  struct Baked {
    Glyph g;
    int w, h;
    std::vector<uint8_t> px;
  };
  std::vector<Baked> baked;
  for (int cp : bakedCodepoints()) {
    // Characters the font lacks are left out and later resolve to the fallback. The space is kept
    // regardless, so glyphs_ is never empty.
    if (cp != ' ' && !stbtt_FindGlyphIndex(info, cp)) continue;
    Baked b{};
    b.g.codepoint = cp;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
    b.g.advance = adv * a.scale_;
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(info, a.scale_, cp, pad, static_cast<unsigned char>(onEdge),
                                               distScale, &w, &h, &xo, &yo);
    // A glyph without an outline, such as the space, yields no picture and keeps a 0 by 0 box with
    // just its advance.
    if (sdf) {
      b.w = w;
      b.h = h;
      b.px.assign(sdf, sdf + static_cast<size_t>(w) * h);
      stbtt_FreeSDF(sdf, nullptr);
      b.g.x0 = static_cast<float>(xo);
      b.g.x1 = static_cast<float>(xo + w);
      // stb measures yo downwards from the baseline to the top edge, so signs flip: yo = -30 with
      // h = 40 gives y1 = 30 and y0 = -10.
      b.g.y1 = static_cast<float>(-yo);
      b.g.y0 = static_cast<float>(-yo - h);
    }
    baked.push_back(std::move(b));
  }
  int x = 1, y = 1, rowH = 0;
  std::vector<std::pair<int, int>> place(baked.size());
  for (size_t i = 0; i < baked.size(); ++i) {
    // One empty pixel around each glyph keeps linear filtering from picking up a neighbour. At x =
    // 980 a glyph 50 wide would need 1031 of 1024, so it starts a new row below the tallest glyph
    // of this one.
    if (x + baked[i].w + 1 > a.width_) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    place[i] = {x, y};
    x += baked[i].w + 1;
    rowH = std::max(rowH, baked[i].h);
  }
  int needed = y + rowH + 1;
  // Doubles from 64 until the rows fit, so 300 needed rows give a height of 512.
  a.height_ = 64;
  while (a.height_ < needed) a.height_ *= 2;
  a.pixels_.assign(static_cast<size_t>(a.width_) * a.height_, 0);
  for (size_t i = 0; i < baked.size(); ++i) {
    Baked& b = baked[i];
    auto [px, py] = place[i];
    for (int r = 0; r < b.h; ++r)
      std::memcpy(&a.pixels_[static_cast<size_t>(py + r) * a.width_ + px],
                  &b.px[static_cast<size_t>(r) * b.w], static_cast<size_t>(b.w));
    b.g.u0 = static_cast<float>(px) / a.width_;
    b.g.u1 = static_cast<float>(px + b.w) / a.width_;
    b.g.v0 = static_cast<float>(py) / a.height_;
    b.g.v1 = static_cast<float>(py + b.h) / a.height_;
    a.glyphs_.push_back(b.g);
  }
  std::sort(a.glyphs_.begin(), a.glyphs_.end(),
            [](const Glyph& p, const Glyph& q) { return p.codepoint < q.codepoint; });
  auto q = std::lower_bound(a.glyphs_.begin(), a.glyphs_.end(), '?',
                            [](const Glyph& g, int c) { return g.codepoint < c; });
  // Stored as an index, which stays valid when the atlas is moved; a font without '?' falls back
  // to its first glyph.
  a.fallback_ = q != a.glyphs_.end() && q->codepoint == '?' ? static_cast<int>(q - a.glyphs_.begin()) : 0;
  return a;
}

const FontAtlas::Glyph& FontAtlas::glyph(int codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, int c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return *it;
  return glyphs_[static_cast<size_t>(fallback_)];
}

float FontAtlas::kerning(int a, int b) const {
  auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  return stbtt_GetCodepointKernAdvance(info, a, b) * scale_;
}

// Kerning applies between neighbours, so n characters add n - 1 pairs, and an empty line has width
// 0.
float FontAtlas::lineWidth(const std::vector<int>& line) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += glyph(line[i]).advance;
    if (i + 1 < line.size()) w += kerning(line[i], line[i + 1]);
  }
  return w;
}

}  // namespace sw
