// The aimed arc on a drawn frame while the player stands on a spring: round dots fading along
// it, and a ring on the ground where the throw comes down.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "scene/landing_marker.h"
#include "springs/trajectory.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class ArcScreenshot : public ::testing::TestWithParam<engine::GraphicsApi> {
 protected:
  void SetUp() override {
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, GetParam());
    if (!context)
      GTEST_SKIP() << "no offscreen " << engine::GraphicsApiName(GetParam()) << " here: " << context.error();
    context_ = std::move(*context);
    auto backend = engine::MakeGlRenderBackend();
    ASSERT_TRUE(backend.ok()) << backend.error();
    backend_ = std::move(*backend);
    options_.windowWidth = kWidth;
    options_.windowHeight = kHeight;
    options_.prefsPath = (std::filesystem::temp_directory_path() /
                          ("sprung-arc-screenshot-" + std::to_string(::getpid()) + ".json"))
                             .string();
    std::filesystem::remove(options_.prefsPath);
    auto created = GameSession::Create(options_, out_);
    ASSERT_TRUE(created) << created.error();
    game_ = std::move(*created);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove(options_.prefsPath);
  }

  void StepUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i)
      game_->Step();
    ASSERT_TRUE(done()) << out_.str();
  }

  void Draw() {
    backend_->Draw(game_->engine(), kWidth, kHeight);
    context_->ReadPixels(rgba_);
  }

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

  // The screen point of a world point in front of the camera, inside the frame.
  static bool OnScreen(const engine::Camera& camera, engine::Vector3 world, engine::Vector2& screen) {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    screen = {s.x, s.y};
    return s.z > 0 && s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight;
  }

  CommandLine options_;
  std::ostringstream out_;
  std::unique_ptr<engine::OffscreenContext> context_;
  std::unique_ptr<engine::RenderBackend> backend_;
  std::unique_ptr<GameSession> game_;
  std::vector<uint8_t> rgba_;
};

TEST_P(ArcScreenshot, DotsFadeAlongTheArcAndARingMarksTheLanding) {
  GameAssets& a = game_->assets();
  bool locked = false;
  a.playerLockedOnSpring.AddListener([&] { locked = true; });
  StepUntil([&] { return a.playerRunner.Value() != nullptr; });
  auto* player = dynamic_cast<engine::GameObject*>(a.playerRunner.Value());
  ASSERT_NE(player, nullptr);
  const LandingMarker* landing = player->GetComponent<LandingMarker>();
  ASSERT_NE(landing, nullptr);
  EXPECT_FALSE(landing->marker->activeSelf()) << "a ring before any spring";

  // Locked on the first spring, the arc shown once the runner has settled on the pad.
  StepUntil([&] { return locked; });
  StepUntil([&] { return landing->HasLanding(); }, 120);
  // The dots are made in the frame after the arc first shows and take their tint from the next.
  for (int i = 0; i < 3; ++i)
    game_->Step();
  Draw();
  const engine::Camera* camera = engine::Camera::Main(game_->engine());
  ASSERT_NE(camera, nullptr);

  // The ring lies on the floor ahead of the runner, further than the drawn arc reaches (which
  // ends at the launch height, above the floor).
  const Trajectory& arc = *player->GetComponentInChildren<Trajectory>(true);
  const engine::Vector3 lastDot = arc.dotObjects.back()->transform().Position();
  const engine::Vector3 origin = arc.transform().Position();
  EXPECT_LT(landing->LandingPoint().y, lastDot.y - 0.5f);
  EXPECT_GT(glm::dot(landing->LandingPoint() - origin, arc.transform().Forward()),
            glm::dot(lastDot - origin, arc.transform().Forward()));

  // Its bars in their own colour where the camera puts them.
  int bars = 0, barsSeen = 0;
  for (const engine::MeshRenderer* bar : landing->marker->GetComponentsInChildren<engine::MeshRenderer>()) {
    engine::Vector2 s;
    if (!OnScreen(*camera, bar->transform().Position(), s)) continue;
    ++bars;
    barsSeen += SameHue(Pixel(s), bar->material.color);
  }
  EXPECT_GE(bars, 8) << "the ring is off the frame";
  EXPECT_GE(barsSeen * 2, bars) << "no ring where the throw lands";

  // The dots, drawn as sprites: along the arc, each lighter than the floor beside it, and the
  // further ones fainter.
  ASSERT_GE(arc.dotObjects.size(), 6u);
  int dotsSeen = 0;
  float previousAlpha = 2;
  for (const auto& dot : arc.dotObjects) {
    const auto* sprite = dot->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->enabled() && dot->ActiveInHierarchy());
    EXPECT_LE(sprite->color.a, previousAlpha);
    previousAlpha = sprite->color.a;
    engine::Vector2 s;
    if (!OnScreen(*camera, dot->transform().Position(), s)) continue;
    const engine::Vector3 at = Pixel(s);
    const engine::Vector3 beside = Pixel({s.x + 14, s.y});
    dotsSeen += at.x + at.y + at.z > beside.x + beside.y + beside.z + 0.3f;
  }
  EXPECT_LT(previousAlpha, 1) << "the dots do not fade";
  EXPECT_GE(dotsSeen, 3) << "no dotted arc on the frame";

  // Gone with the arc once the player has let go.
  bool released = false;
  a.playerReleasedSpring.AddListener([&] { released = true; });
  StepUntil([&] { return released; });
  game_->Step();
  EXPECT_FALSE(landing->marker->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Apis, ArcScreenshot,
                         ::testing::Values(engine::GraphicsApi::OpenGl33, engine::GraphicsApi::OpenGlEs30),
                         [](const ::testing::TestParamInfo<engine::GraphicsApi>& p) {
                           return p.param == engine::GraphicsApi::OpenGlEs30 ? "GlEs30" : "Gl33Core";
                         });

}  // namespace
