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
#include "support/offscreen_game.h"

namespace {

class ArcScreenshot : public offscreen_game::OffscreenGameTest {
 protected:
  void SetUp() override { StartGame("arc-screenshot", 0); }

  // The screen point of a world point in front of the camera, inside the frame.
  static bool OnScreen(const engine::Camera& camera, engine::Vector3 world, engine::Vector2& screen) {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    screen = {s.x, s.y};
    return s.z > 0 && s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight;
  }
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
                         offscreen_game::ApiName);

}  // namespace
