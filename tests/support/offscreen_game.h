#pragma once
// Shared by the tests that look at drawn frames of the real game: a game session played by the
// autopilot and drawn offscreen at 360 x 640, with the GL API as the test's parameter (desktop GL
// 3.3 core and GL ES 3.0, the phones' GL), and probes of the frame's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "support/fresh_progress.h"

namespace offscreen_game {

class OffscreenGameTest : public ::testing::TestWithParam<engine::GraphicsApi> {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

 protected:
  // The context of the parameter's API (skipped where there is none), the GL backend, and a game
  // with fresh progress named after `name`. Call from SetUp, then set options_ first if needed.
  void StartGame(const std::string& name, uint64_t seed = 0) {
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, GetParam());
    if (!context)
      GTEST_SKIP() << "no offscreen " << engine::GraphicsApiName(GetParam()) << " here: " << context.error();
    // The context is the one asked for.
    EXPECT_EQ((*context)->Description().starts_with("OpenGL ES"),
              GetParam() == engine::GraphicsApi::OpenGlEs30)
        << (*context)->Description();
    context_ = std::move(*context);
    auto backend = engine::MakeGlRenderBackend();
    ASSERT_TRUE(backend.ok()) << backend.error();
    backend_ = std::move(*backend);
    options_.seed = seed;
    options_.windowWidth = kWidth;
    options_.windowHeight = kHeight;
    progress_.emplace(name);
    options_.prefsPath = progress_->Path();
    auto created = GameSession::Create(options_, out_);
    ASSERT_TRUE(created) << created.error();
    game_ = std::move(*created);
  }
  void TearDown() override { game_.reset(); }

  void StepUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i)
      game_->Step();
    ASSERT_TRUE(done()) << out_.str();
  }

  void Draw() {
    backend_->Draw(game_->engine(), kWidth, kHeight);
    context_->ReadPixels(rgba_);
  }

  // The pixel at a screen point (y up), as 0..1 colour.
  engine::Vector3 Pixel(engine::Vector2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
    const int row = std::clamp(kHeight - 1 - static_cast<int>(screen.y), 0, kHeight - 1);
    const size_t i = (static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4;
    return engine::Vector3(rgba_[i], rgba_[i + 1], rgba_[i + 2]) / 255.0f;
  }

  // Lighting scales a colour; it keeps its direction in colour space.
  static bool SameHue(engine::Vector3 pixel, engine::Color colour) {
    const engine::Vector3 c(colour.r, colour.g, colour.b);
    const float lengths = glm::length(pixel) * glm::length(c);
    return lengths > 0 && glm::dot(pixel, c) / lengths > 0.97f;
  }

  std::optional<FreshProgress> progress_;
  CommandLine options_;
  std::ostringstream out_;
  std::unique_ptr<engine::OffscreenContext> context_;
  std::unique_ptr<engine::RenderBackend> backend_;
  std::unique_ptr<GameSession> game_;
  std::vector<uint8_t> rgba_;
};

inline std::string ApiName(const ::testing::TestParamInfo<engine::GraphicsApi>& p) {
  return p.param == engine::GraphicsApi::OpenGlEs30 ? "GlEs30" : "Gl33Core";
}

}  // namespace offscreen_game
