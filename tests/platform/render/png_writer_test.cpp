/*
 * Checks WritePng by round trip: pixels go out to a PNG, come back through stb_image and must
 * match byte for byte. Every test gets a folder made in SetUp and removed with its contents in
 * TearDown. The other tests hand over targets or sizes that must be refused, and look in the
 * returned Status for the words that tell why.
 */
#include "platform/render/png_writer.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of one run do not share a folder.
    folder = std::filesystem::temp_directory_path() /
             ("png_writer_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(PngWriterTest, WhatIsWrittenReadsBackTopRowFirst) {
  constexpr int kWidth = 3;
  constexpr int kHeight = 2;
  // Every pixel different, alpha included, so a swapped channel or row shows.
  std::vector<uint8_t> rgba;
  // Pixel 5, the last, is {50, 105, 245, 228}: all four ramps stay within a byte, so no cast
  // wraps.
  for (int i = 0; i < kWidth * kHeight; ++i)
    rgba.insert(rgba.end(), {static_cast<uint8_t>(10 * i), static_cast<uint8_t>(100 + i),
                             static_cast<uint8_t>(250 - i), static_cast<uint8_t>(128 + 20 * i)});
  const std::string path = (folder / "image.png").string();
  const Status written = WritePng(path, kWidth, kHeight, rgba);
  ASSERT_TRUE(written.ok()) << written.error();

  int width = 0, height = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, while channels reports what the file holds, so
  // the check for 4 below proves that alpha was stored.
  uint8_t* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(read, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_EQ(channels, 4);
  EXPECT_EQ(std::vector<uint8_t>(read, read + rgba.size()), rgba);
  stbi_image_free(read);

  // Writing again replaces the file.
  std::vector<uint8_t> black(4 * 4 * 4, 0);
  // The size differs from the first image, so a width of 4 can only come from this write.
  ASSERT_TRUE(WritePng(path, 4, 4, black).ok());
  read = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(width, 4);
  stbi_image_free(read);
}

TEST_F(PngWriterTest, RefusesWhatCannotBeWrittenWithAReason) {
  // 16 bytes are exactly 2 x 2 pixels: right for the two path cases, so only the path is at fault
  // there, and 8 short of the 24 that 3 x 2 needs.
  const std::vector<uint8_t> pixel(4 * 4, 255);
  struct Case {
    const char* name;
    std::string path;
    int width;
    int height;
    std::string reasonMentions;
  };
  const Case cases[] = {
      {"a folder that does not exist", (folder / "missing" / "image.png").string(), 2, 2, "missing"},
      {"a path that is a folder", folder.string(), 2, 2, folder.filename().string()},
      {"a buffer too small for the size", (folder / "big.png").string(), 3, 2, "bytes"},
      {"no pixels", (folder / "empty.png").string(), 0, 2, "0 x 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status refused = WritePng(c.path, c.width, c.height, pixel);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(c.reasonMentions), std::string::npos) << refused.error();
  }
  // A refused size leaves no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder / "big.png"));
}

// Every write of the encoded image is checked: on a full disk the image is
// not reported as written.
TEST_F(PngWriterTest, AFullDiskIsAFailureWithItsReason) {
  const std::vector<uint8_t> pixels(64 * 64 * 4, 200);
  // Linux lets /dev/full be opened but fails its writes with ENOSPC, so the error shows up only
  // once data is written or flushed.
  const Status refused = WritePng("/dev/full", 64, 64, pixels);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("cannot write /dev/full"), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find("No space left on device"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace engine::testing
