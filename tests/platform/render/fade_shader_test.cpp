// The screen fade as the GL renderer draws it: an interface image whose material is "fade" covers
// what lies below it as far as its "_Progress" says, on desktop GL and on GL ES alike, and breaks
// the interface batch without changing the drawing order.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

class FadeShader : public ::testing::TestWithParam<GraphicsApi> {
 protected:
  void SetUp() override {
    auto madeContext = OffscreenContext::Create(kWidth, kHeight, GetParam());
    if (!madeContext) GTEST_SKIP() << "no offscreen context: " << madeContext.error();
    context = std::move(*madeContext);
    auto madeBackend = MakeGlRenderBackend();
    ASSERT_TRUE(madeBackend.ok()) << madeBackend.error();
    backend = std::move(*madeBackend);
    backend->backgroundColor = {1, 1, 1, 1};
    Screen::Of(engine).SetSize(kWidth, kHeight);
    canvas = &engine.GetScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    backend.reset();
    context.reset();
  }

  // A plain square in the lower-left quarter of the screen, in canvas units.
  Image& Square(const char* name, Color colour, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform& rect = CreateUiObject(*canvas, name);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = colour;
    return image;
  }

  // The pixel at (x, y), y up; red, green and blue only.
  std::array<int, 3> At(int x, int y) const {
    const size_t row = static_cast<size_t>(kHeight - 1 - y);
    const uint8_t* p = &pixels[(row * kWidth + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  void Render() {
    engine.Step(1.0f / 60);
    backend->Draw(engine, kWidth, kHeight);
    context->ReadPixels(pixels);
  }

  Engine engine;
  GameObject* canvas = nullptr;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<RenderBackend> backend;
  std::vector<uint8_t> pixels;
};

TEST_P(FadeShader, ProgressIsCoverageFromClearToCovered) {
  // Black over a white screen: the grey level read back is how much the fade covers.
  Image& fade = Square("Fade", {0, 0, 0, 1}, {0, 0}, {1, 1});
  fade.material = "fade";
  const struct {
    float progress;
    int grey;
  } cases[] = {{0, 255}, {0.5f, 128}, {1, 0}, {-1, 255}, {2, 0}};
  for (const auto& c : cases) {
    fade.materialProperties.SetFloat("_Progress", c.progress);
    Render();
    for (const auto& [x, y] : {std::pair{2, 2}, {kWidth / 2, kHeight / 2}, {kWidth - 3, kHeight - 3}}) {
      const auto rgb = At(x, y);
      for (int channel : rgb)
        EXPECT_NEAR(channel, c.grey, 2) << "progress " << c.progress << " at " << x << ", " << y;
    }
  }
}

TEST_P(FadeShader, ItCoversWhatIsBelowItAndNotWhatIsAbove) {
  Square("Below", {0, 1, 0, 1}, {0, 0}, {0.5f, 0.5f});
  Image& fade = Square("Fade", {0, 0, 0, 1}, {0, 0}, {1, 1});
  fade.material = "fade";
  fade.materialProperties.SetFloat("_Progress", 1);
  // Drawn after the fade with the plain shader: a property of the fade must not leak into it.
  Image& above = Square("Above", {1, 0, 0, 1}, {0.5f, 0.5f}, {1, 1});
  above.materialProperties.SetFloat("_Progress", 0);
  Render();
  EXPECT_EQ(At(kWidth / 4, kHeight / 4), (std::array<int, 3>{0, 0, 0})) << "the green square is covered";
  EXPECT_EQ(At(kWidth * 3 / 4, kHeight * 3 / 4), (std::array<int, 3>{255, 0, 0})) << "the red one shows";

  // Two fades are two runs, each with its own progress.
  Image& second = Square("Second Fade", {0, 0, 0, 1}, {0.5f, 0}, {1, 0.5f});
  second.material = "fade";
  second.materialProperties.SetFloat("_Progress", 0);
  fade.materialProperties.SetFloat("_Progress", 0);
  Render();
  EXPECT_EQ(At(kWidth / 4, kHeight / 4), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(At(kWidth * 3 / 4, kHeight / 4), (std::array<int, 3>{255, 255, 255}));
  second.materialProperties.SetFloat("_Progress", 1);
  Render();
  EXPECT_EQ(At(kWidth / 4, kHeight / 4), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(At(kWidth * 3 / 4, kHeight / 4), (std::array<int, 3>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(BothApis, FadeShader,
                         ::testing::Values(GraphicsApi::OpenGl33, GraphicsApi::OpenGlEs30),
                         [](const ::testing::TestParamInfo<GraphicsApi>& api) {
                           return api.param == GraphicsApi::OpenGl33 ? "Gl33" : "GlEs30";
                         });

}  // namespace
}  // namespace engine::testing
