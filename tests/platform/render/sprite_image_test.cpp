/*
 * Checks LoadSpriteImage without any drawing: a PNG or a font glyph goes in, and width, height and
 * RGBA bytes come out. SetUp writes a small grey picture whose pixels all differ, so a cut region
 * can be recognised by its values. Failed loads must carry an error text that says what was wrong.
 */
#include "platform/render/sprite_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/gl/gl_render_backend.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SpriteImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("sprung-sprite-image-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 4 x 2, grey levels 0..7 across, opaque; written as RGB to see it widened to RGBA.
    uint8_t rgb[4 * 2 * 3];
    // Level i is stored as 30 * i: pixel (1, 1) has index 1 * 4 + 1 = 5 and reads 150, its right
    // neighbour 180, and the highest, 210, still fits a byte.
    for (int i = 0; i < 8; ++i)
      rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = static_cast<uint8_t>(i * 30);
    ASSERT_TRUE(stbi_write_png((dir / "grey.png").string().c_str(), 4, 2, 3, rgb, 4 * 3));
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SpriteImageTest, APngIsWidenedToRgbaAndARegionCutsIt) {
  const Result<SpriteImage> whole = LoadSpriteImage(SpriteAsset::Png((dir / "grey.png").string()));
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->width, 4);
  EXPECT_EQ(whole->height, 2);
  ASSERT_EQ(whole->rgba.size(), 4u * 2 * 4);
  EXPECT_EQ(whole->rgba[5 * 4], 150);  // pixel (1, 1)
  EXPECT_EQ(whole->rgba[5 * 4 + 3], 255);

  SpriteAsset cut = SpriteAsset::Png((dir / "grey.png").string());
  // Starts at pixel (1, 1) and is 2 wide and 1 high, so it holds pixels 5 and 6 of the picture.
  cut.region = SpriteAsset::Region{1, 1, 2, 1};
  const Result<SpriteImage> part = LoadSpriteImage(cut);
  ASSERT_TRUE(part) << part.error();
  EXPECT_EQ(part->width, 2);
  EXPECT_EQ(part->height, 1);
  EXPECT_EQ(part->rgba[0], 150);
  EXPECT_EQ(part->rgba[4], 180);
}

TEST_F(SpriteImageTest, AGlyphIsWhiteInkOnClearWithAMargin) {
  const Result<SpriteImage> hand = LoadSpriteImage(SpriteAsset::Glyph(kIconFontPath, 0xF25A, 64));
  ASSERT_TRUE(hand) << hand.error();
  EXPECT_GT(hand->height, 40);
  int ink = 0;
  for (size_t i = 0; i < hand->rgba.size(); i += 4) {
    // Colour is white even where the pixel is clear; the shape is in alpha alone, so filtering at
    // an edge has no dark colour to blend in.
    EXPECT_EQ(hand->rgba[i], 255);
    // The comparison adds 1 for each pixel more than half opaque.
    ink += hand->rgba[i + 3] > 128;
  }
  EXPECT_GT(ink, 100);
  for (int x = 0; x < hand->width; ++x)
    EXPECT_EQ(hand->rgba[static_cast<size_t>(x) * 4 + 3], 0) << "the top row is clear";
}

TEST_F(SpriteImageTest, FailuresNameTheFileAndTheReason) {
  SpriteAsset outside = SpriteAsset::Png((dir / "grey.png").string());
  // Starts inside the picture but ends at column 3 + 2 = 5, past its width of 4.
  outside.region = SpriteAsset::Region{3, 0, 2, 2};
  SpriteAsset empty = outside;
  // Lies inside the picture but has no width, so it is the emptiness that must be refused.
  empty.region = SpriteAsset::Region{0, 0, 0, 2};
  const struct {
    SpriteAsset asset;
    const char* says;
  } cases[] = {
      {SpriteAsset::Png((dir / "nope.png").string()), "nope.png"},
      {SpriteAsset::Png(kDefaultFontPath), "DejaVuSans.ttf"},  // not a picture
      {SpriteAsset::Glyph((dir / "nope.ttf").string(), 'A'), "cannot read the font"},
      {SpriteAsset::Glyph((dir / "grey.png").string(), 'A'), "not a font"},
      {SpriteAsset::Glyph(kDefaultFontPath, 0xF25A), "no glyph U+F25A"},
      {SpriteAsset::Glyph(kIconFontPath, ' '), "has no ink"},
      {outside, "is not inside the 4x2 picture"},
      {empty, "region 0,0 0x2"},
  };
  for (const auto& c : cases) {
    const Result<SpriteImage> loaded = LoadSpriteImage(c.asset);
    ASSERT_FALSE(loaded) << c.says;
    EXPECT_THAT(loaded.error(), HasSubstr(c.says));
  }
}

}  // namespace
}  // namespace engine::testing
