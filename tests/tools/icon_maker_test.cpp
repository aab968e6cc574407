/*
 * Checks the drawn icon first as pixels in memory and then as a PNG on disk. The in-memory tests
 * look at transparency, at agreement between two sizes and at the colours present. The PNG tests
 * write a drawing and decode it again with stb_image to compare bytes, or aim the writer at a path
 * that must fail and look for the reason in the returned status.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "icon_maker/icon.h"

namespace {

using icon_maker::DrawIcon;
using icon_maker::IconImage;

// Pixels lie row by row, four bytes each with alpha last. In a 16-pixel icon, (2, 1) is pixel 18,
// so its alpha is byte 75.
int Alpha(const IconImage& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.size + x) * 4 + 3];
}

TEST(Icon, IsTransparentOutsideTheRoundedSquareAndOpaqueInside) {
  for (int size : {16, 48, 256}) {
    const IconImage image = DrawIcon(size);
    ASSERT_EQ(image.size, size);
    ASSERT_EQ(image.rgba.size(), static_cast<size_t>(size) * size * 4);
    const int last = size - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
      EXPECT_EQ(Alpha(image, x, y), 0) << size << " at " << x << "," << y;
    for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 2, size / 8}, {size / 8, size / 2}})
      EXPECT_EQ(Alpha(image, x, y), 255) << size << " at " << x << "," << y;
  }
}

// Shapes are laid out in icon units, not pixels: a small icon is the large one scaled down.
TEST(Icon, LooksTheSameAtEverySize) {
  const IconImage large = DrawIcon(256);
  const IconImage small = DrawIcon(64);
  double difference = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        // The large icon is 4 times as wide, so a small pixel is compared with the mean of a 4 by
        // 4 block: small (1, 0) against large x 4 to 7, y 0 to 3.
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx)
            sum += large.rgba[((static_cast<size_t>(y) * 4 + dy) * 256 + x * 4 + dx) * 4 + c];
        difference += std::abs(sum / 16 - small.rgba[(static_cast<size_t>(y) * 64 + x) * 4 + c]);
      }
    }
  }
  // The limit is a mean over all channel bytes, on the 0 to 255 scale, so edges may differ
  // slightly between sizes.
  EXPECT_LT(difference / (64 * 64 * 4), 6.0);
}

// Not a flat square: the spring, the pad and the runner are there in their own colours.
TEST(Icon, ShowsMoreThanItsBackground) {
  const IconImage image = DrawIcon(128);
  int reddish = 0, yellowish = 0, whitish = 0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    if (image.rgba[i + 3] < 255) continue;
    reddish += r > 200 && g < 100 && b < 100;
    yellowish += r > 230 && g > 180 && b < 100;
    whitish += r > 220 && g > 220 && b > 220;
  }
  EXPECT_GT(reddish, 200);
  EXPECT_GT(yellowish, 200);
  EXPECT_GT(whitish, 100);
}

TEST(IconPng, DecodesToTheSamePixels) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/sprung-icon-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const IconImage image = DrawIcon(48);
  const std::string path = (dir / "icon.png").string();
  const engine::Status written = icon_maker::WritePng(path, image);
  ASSERT_TRUE(written) << written.error();
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA output whatever the file holds, while channels reports what the file
  // itself stores; the check on channels therefore proves that alpha was written.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(channels, 4);
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels));
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}

TEST(IconPng, AFolderThatIsNotThereIsAFailureWithTheReason) {
  const engine::Status written = icon_maker::WritePng("/no/such/folder/icon.png", DrawIcon(16));
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("/no/such/folder/icon.png"), std::string::npos) << written.error();
  EXPECT_NE(written.error().find("No such file"), std::string::npos) << written.error();
}

TEST(IconPng, AFullDiskIsAFailure) {
  // On Linux, /dev/full opens normally and fails writes with "No space left on device", so the
  // error has to come from writing, not from opening.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const engine::Status written = icon_maker::WritePng("/dev/full", DrawIcon(256));
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("No space"), std::string::npos) << written.error();
}

}  // namespace
