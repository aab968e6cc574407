/*
 * Saves a rendered frame as a PNG, decodes it again and compares it byte for byte with the pixels
 * the fixture read back. It also checks that an unwritable path and an impossible context size
 * come back as errors that say what was wrong.
 */
#include "platform/render/gl/framebuffer_capture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "gl_render_fixture.h"

namespace engine::testing {
namespace {

using FramebufferCaptureTest = GlRenderTest;

TEST_F(FramebufferCaptureTest, AScreenshotHoldsWhatWasDrawnTopRowFirst) {
  MakeCamera();
  // Red in the upper half of the view only, so a picture upside down would show.
  MakeMesh("wall", PrimitiveMesh::Quad, {1, 0, 0, 1}, {0, 2.5f, 0}, {20, 2, 1});
  Render();
  ASSERT_TRUE(IsRed(At(kWidth / 2.0f, kHeight * 0.75f)));
  ASSERT_FALSE(IsRed(At(kWidth / 2.0f, kHeight * 0.25f)));

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("framebuffer_capture_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ".png");
  const Status saved = SaveFramebufferPng(kWidth, kHeight, path.string());
  ASSERT_TRUE(saved.ok()) << saved.error();
  int width = 0, height = 0, channels = 0;
  uint8_t* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  // Removed before the assertion below, so a failed decode leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(read, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // Four channels were requested from the decoder, so both buffers are RGBA, and equality also
  // proves the same row order.
  EXPECT_EQ(std::vector<uint8_t>(read, read + pixels.size()), pixels);
  stbi_image_free(read);

  const Status refused = SaveFramebufferPng(kWidth, kHeight, "/nonexistent/folder/shot.png");
  ASSERT_FALSE(refused.ok());
  // The message must name the path.
  EXPECT_NE(refused.error().find("/nonexistent/folder/shot.png"), std::string::npos) << refused.error();
}

TEST(OffscreenContextCreation, ASizeBelowOnePixelIsRefusedWithAReason) {
  // Only the width is invalid here.
  const auto made = OffscreenContext::Create(0, 10);
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("size"), std::string::npos) << made.error();
}

}  // namespace
}  // namespace engine::testing
