/*
 * Bakes a font file into one coverage image with stb_truetype and answers codepoint lookups from a
 * table of glyph boxes. Build starts from ResetImage, so whichever step fails, the image is left
 * with its white block and the glyph table is empty. On success the table has one entry per baked
 * codepoint in ascending order, which lets Find index it by subtraction.
 */
#include "platform/render/gl/font_atlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine::gl {
namespace {

constexpr int kWhiteBlock = 4;  // pixels square; sampled at its centre, so filtering keeps it white

// An empty file counts as unreadable, so the font parser is handed at least one byte.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

}  // namespace

Status FontAtlas::Build(const std::string& path) {
  ResetImage();
  std::vector<unsigned char> font;
  if (!ReadFile(path, font)) return Status::Fail("cannot read the font " + path);
  const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) return Status::Fail(path + " is not a font");
  // Both ends are included: 255 - 32 + 1 = 224 glyphs.
  constexpr int kCount = static_cast<int>(kLastCodepoint - kFirstCodepoint + 1);
  std::vector<stbtt_bakedchar> baked(kCount);
  // Leave the white block's rows out of the packing area.
  const int rows =
      stbtt_BakeFontBitmap(font.data(), offset, kBakedPixelHeight, pixels_.data(), kWidth,
                           kHeight - kWhiteBlock, static_cast<int>(kFirstCodepoint), kCount, baked.data());
  // A positive result is the first unused row; otherwise some glyphs did not fit, and the partly
  // filled image is wiped.
  if (rows <= 0) {
    ResetImage();
    return Status::Fail("the glyphs of " + path + " do not fit the atlas");
  }
  usedRows_ = rows;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // The metrics come in font units; this scale turns them into baked pixels.
  ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);

  glyphs_.reserve(kCount);
  for (const stbtt_bakedchar& b : baked) {
    Glyph g;
    g.x0 = b.xoff;
    g.y0 = b.yoff;
    g.x1 = b.xoff + static_cast<float>(b.x1 - b.x0);
    g.y1 = b.yoff + static_cast<float>(b.y1 - b.y0);
    g.u0 = static_cast<float>(b.x0) / kWidth;
    g.v0 = static_cast<float>(b.y0) / kHeight;
    g.u1 = static_cast<float>(b.x1) / kWidth;
    g.v1 = static_cast<float>(b.y1) / kHeight;
    g.advance = b.xadvance;
    glyphs_.push_back(g);
  }
  return Status::Ok();
}

void FontAtlas::ResetImage() {
  pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  glyphs_.clear();
  usedRows_ = 0;
  // The white block sits in the last rows, which the glyph packing (top down) never reaches.
  for (int row = kHeight - kWhiteBlock; row < kHeight; ++row) {
    for (int col = kWidth - kWhiteBlock; col < kWidth; ++col)
      pixels_[static_cast<size_t>(row) * kWidth + static_cast<size_t>(col)] = 255;
  }
  // The centre lies two pixels in from the right and bottom edges: 1022 / 1024 and 2046 / 2048.
  whiteUv_ = {(kWidth - kWhiteBlock * 0.5f) / kWidth, (kHeight - kWhiteBlock * 0.5f) / kHeight};
}

int FontAtlas::WhiteBlockRow() const {
  return kHeight - kWhiteBlock;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  if (glyphs_.empty()) return nullptr;
  // 127 to 159 are control codes, so they fall back to '?' although they were baked. 'A' (65)
  // gives index 33, '?' (63) index 31.
  if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint || (codepoint >= 127 && codepoint < 160)) {
    codepoint = '?';
  }
  return &glyphs_[codepoint - kFirstCodepoint];
}

}  // namespace engine::gl
