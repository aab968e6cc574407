#include "sprite_art/sprite_art.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace sprite_art {
namespace {

// The committed PNGs are this tool's output: a drawing changed without re-rendering fails here.
TEST(SpriteArtTest, TheCommittedSpritesAreWhatTheToolDraws) {
  for (const Picture& p : RenderAll()) {
    SCOPED_TRACE(p.name);
    const std::string path = std::string(SPRITES_DIR) + "/" + p.name + ".png";
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path << " is missing or unreadable (scripts/render-sprites writes it)";
    EXPECT_EQ(w, p.width);
    EXPECT_EQ(h, p.height);
    const bool same = w == p.width && h == p.height && std::equal(p.rgba.begin(), p.rgba.end(), pixels);
    stbi_image_free(pixels);
    EXPECT_TRUE(same) << path << " differs from the drawing: run scripts/render-sprites";
  }
}

// Tinting multiplies: a sprite is white where it takes the tint, with soft edges and clear corners.
TEST(SpriteArtTest, SpritesAreWhiteShapesWithClearCornersAndSoftEdges) {
  for (const Picture& p : RenderAll()) {
    SCOPED_TRACE(p.name);
    auto alpha = [&p](int x, int y) { return p.rgba[static_cast<size_t>((y * p.width + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(p.width - 1, p.height - 1), 0);
    bool partial = false;
    int whiteOpaque = 0;  // opaque and light enough to show the tint
    for (int i = 0; i < p.width * p.height; ++i) {
      const uint8_t a = p.rgba[static_cast<size_t>(i * 4 + 3)];
      partial = partial || (a > 0 && a < 255);
      if (a == 255 && p.rgba[static_cast<size_t>(i * 4)] >= 200) ++whiteOpaque;
    }
    EXPECT_TRUE(partial) << "no antialiased edge";
    EXPECT_GT(whiteOpaque, 0);
  }
}

}  // namespace
}  // namespace sprite_art
