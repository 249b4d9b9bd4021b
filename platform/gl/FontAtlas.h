#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sw {

// A TrueType font baked at start-up into one single-channel atlas of signed-distance glyphs, so
// that the same texture draws crisp text, with an outline, at any size. Holds the characters of
// FontAtlasGlyphs.h; others draw as '?'.
class FontAtlas {
 public:
  struct Glyph {
    int codepoint = 0;
    // Box around the pen position, in baked pixels, y up from the baseline.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v down
    float advance = 0;
  };

  // Throws std::runtime_error when the file cannot be read or is not a font.
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  // Moving keeps the font data where the parser points at it.
  FontAtlas(FontAtlas&&) = default;
  FontAtlas& operator=(FontAtlas&&) = default;

  static FontAtlas load(const std::string& path, float pixelHeight = 40);
  static FontAtlas fromMemory(std::vector<unsigned char> ttf, float pixelHeight = 40);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // row 0 at the top
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // Distance-field values per baked pixel: the edge is at 0.5, and 0.5 / spread pixels outside
  // it the value reaches 0.
  float spread() const { return spread_; }

  const Glyph& glyph(int codepoint) const;
  float kerning(int a, int b) const;
  // Width of one line of text at the baked size.
  float lineWidth(const std::vector<int>& line) const;

 private:
  FontAtlas() = default;
  std::vector<unsigned char> ttf_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  float pixelHeight_ = 0, scale_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float spread_ = 6;
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  int fallback_ = 0;
  std::vector<unsigned char> info_;  // the font's parsing state, kept for kerning
};

}  // namespace sw
