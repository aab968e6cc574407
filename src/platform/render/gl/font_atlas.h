#pragma once
// The glyphs of one font baked once into a single-channel texture image, plus a white block that
// untextured batch geometry samples.
//
// Glyphs are baked at kBakedPixelHeight pixels per line (ascent to descent) and scaled when
// drawn. Codepoints kFirstCodepoint..kLastCodepoint (printable ASCII and Latin-1) are baked;
// others are drawn as '?'. Glyph boxes are in baked pixels relative to the pen on the baseline,
// y down (as the font tools give them); texture coordinates are fractions of the image, v = 0 at
// its first row.
//
// A font that cannot be read leaves an atlas with the white block only: HasGlyphs() is false and
// text draws nothing, while everything else still draws.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/math.h"

namespace engine::gl {

class FontAtlas {
 public:
  static constexpr float kBakedPixelHeight = 48;
  static constexpr uint32_t kFirstCodepoint = 32;
  static constexpr uint32_t kLastCodepoint = 255;
  static constexpr int kWidth = 1024;
  // Glyphs fill the top rows; the rows below them are left for the interface's sprites (see
  // SpriteSheet), above the white block in the last rows.
  static constexpr int kHeight = 2048;

  struct Glyph {
    float x0, y0, x1, y1;  // the box from the pen, baked pixels, y down
    float u0, v0, u1, v1;
    float advance;  // baked pixels
  };

  // Always makes the image with its white block; fails (with the reason) when the font at `path`
  // could not be loaded or baked.
  Status Build(const std::string& path);

  bool HasGlyphs() const { return !glyphs_.empty(); }
  // The glyph for a codepoint, '?' for one not baked; nullptr without glyphs.
  const Glyph* Find(uint32_t codepoint) const;
  // Baked pixels from the top of a line down to its baseline.
  float Ascent() const { return ascent_; }

  int Width() const { return kWidth; }
  int Height() const { return kHeight; }
  // kWidth * kHeight coverage bytes, first row first.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // A coordinate inside the white block.
  Vector2 WhiteUv() const { return whiteUv_; }
  // Rows from the top that the glyphs take; the rest, down to the white block, are free.
  int UsedRows() const { return usedRows_; }
  // The white block's first row.
  int WhiteBlockRow() const;

 private:
  // Blank, with the white block and no glyphs.
  void ResetImage();

  std::vector<uint8_t> pixels_;
  std::vector<Glyph> glyphs_;  // kFirstCodepoint.. in order
  float ascent_ = 0;
  int usedRows_ = 0;
  Vector2 whiteUv_{0, 0};
};

}  // namespace engine::gl
