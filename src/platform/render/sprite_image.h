#pragma once
// A sprite's pixels, loaded from its asset: RGBA, 8 bits a channel, top row first.
//
// A PNG is decoded with stb_image (any channel count, widened to RGBA). A glyph is drawn with
// stb_truetype at the asset's glyphPixels per line, cropped to the glyph's ink, white with the
// coverage as alpha, one pixel of clear margin around it so filtering never bleeds. A region cuts
// the picture afterwards.
//
// Fails with the file and the reason: a file that cannot be read or decoded, a font without that
// glyph (or without any ink for it), a region outside the picture or empty.

#include <cstdint>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/sprite_library.h"

namespace engine {

struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

Result<SpriteImage> LoadSpriteImage(const SpriteAsset& asset);

}  // namespace engine
