/*
 * Turns a sprite asset into a pixel buffer the caller owns. LoadSpriteImage picks the loader by
 * the asset's source, and the loader returns either the whole picture or a failure. The region is
 * cut only from a picture that loaded, so for a glyph its coordinates count from the corner of the
 * clear margin, not of the ink. Nothing is cached: each call reads the file again.
 */
#include "platform/render/sprite_image.h"

#include <stb_image.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace engine {
namespace {

using Loaded = Result<SpriteImage>;

Loaded LoadPng(const SpriteAsset& asset) {
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb return four bytes per pixel, while `channels` receives the file's own count,
  // so sizes below must use 4. The deleter frees stb's buffer on the way out.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(asset.path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return Loaded::Fail(asset.path + ": " + (reason ? reason : "cannot be decoded"));
  }
  SpriteImage image{w, h, {}};
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  return Loaded::Ok(std::move(image));
}

Loaded LoadGlyph(const SpriteAsset& asset) {
  std::ifstream in(asset.path, std::ios::binary);
  std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (font.empty()) return Loaded::Fail(asset.path + ": cannot read the font");
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset))
    return Loaded::Fail(asset.path + ": not a font");
  std::ostringstream glyphName;
  glyphName << "U+" << std::hex << std::uppercase << asset.codepoint;
  // Index 0 is the font's missing-glyph shape, so going on would draw a placeholder instead of
  // failing.
  if (stbtt_FindGlyphIndex(&info, static_cast<int>(asset.codepoint)) == 0)
    return Loaded::Fail(asset.path + ": no glyph " + glyphName.str());
  // At least one pixel per line keeps the scale positive when glyphPixels is 0 or negative.
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(std::max(asset.glyphPixels, 1)));
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* coverage =
      stbtt_GetCodepointBitmap(&info, scale, scale, static_cast<int>(asset.codepoint), &w, &h, &xoff, &yoff);
  // A character such as a space can have a glyph but no bitmap.
  if (!coverage || w <= 0 || h <= 0) {
    stbtt_FreeBitmap(coverage, nullptr);
    return Loaded::Fail(asset.path + ": glyph " + glyphName.str() + " has no ink");
  }
  constexpr int kMargin = 1;
  SpriteImage image{w + 2 * kMargin, h + 2 * kMargin, {}};
  // White everywhere, clear outside the ink: filtering at the glyph's edge then blends towards
  // white, never towards a dark fringe.
  image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 255);
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    image.rgba[i] = 0;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // The margin shifts the ink one pixel right and down: with ink 10 wide the image is 12 wide,
      // so row 0, col 0 lands at byte (1 * 12 + 1) * 4 = 52.
      uint8_t* px = &image.rgba[(static_cast<size_t>(row + kMargin) * static_cast<size_t>(image.width) +
                                 static_cast<size_t>(col + kMargin)) *
                                4];
      px[3] = coverage[row * w + col];
    }
  }
  stbtt_FreeBitmap(coverage, nullptr);
  return Loaded::Ok(std::move(image));
}

}  // namespace

Result<SpriteImage> LoadSpriteImage(const SpriteAsset& asset) {
  Loaded loaded = asset.source == SpriteAsset::Source::Png ? LoadPng(asset) : LoadGlyph(asset);
  if (!loaded || !asset.region) return loaded;
  const SpriteAsset::Region r = *asset.region;
  // Refers into `loaded`, which must stay alive and unmoved until the rows are copied.
  const SpriteImage& whole = *loaded;
  if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > whole.width ||
      r.y + r.height > whole.height) {
    return Loaded::Fail(asset.path + ": region " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                        std::to_string(r.width) + "x" + std::to_string(r.height) + " is not inside the " +
                        std::to_string(whole.width) + "x" + std::to_string(whole.height) + " picture");
  }
  SpriteImage cut{r.width, r.height, {}};
  cut.rgba.reserve(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
  for (int row = r.y; row < r.y + r.height; ++row) {
    // Byte offset of the region's first pixel in this row: for a picture 100 wide, row 2 and x 5
    // give (200 + 5) * 4 = 820.
    const auto begin = whole.rgba.begin() + (static_cast<ptrdiff_t>(row) * whole.width + r.x) * 4;
    cut.rgba.insert(cut.rgba.end(), begin, begin + static_cast<ptrdiff_t>(r.width) * 4);
  }
  return Loaded::Ok(std::move(cut));
}

}  // namespace engine
