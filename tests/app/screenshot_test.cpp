// The game drawn offscreen at three moments of a race, probed where the
// camera puts what should be seen.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/offscreen_game.h"
#include "tutorial/launch_tutorial.h"

namespace {

// Drawn with desktop GL 3.3 core and with GL ES 3.0, the phones' GL: the same probes hold on both.
class Screenshot : public offscreen_game::OffscreenGameTest {
 protected:
  void SetUp() override { StartGame("screenshot", 2); }

  int DistinctColours() const {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < rgba_.size(); i += 4 * 97)
      colours.insert(static_cast<uint32_t>(rgba_[i]) << 16 | static_cast<uint32_t>(rgba_[i + 1]) << 8 |
                     rgba_[i + 2]);
    return static_cast<int>(colours.size());
  }

  // Of the runners, those whose torso shows in its own colour where the
  // camera projects it (another runner may stand in front of one).
  int RunnersSeen(bool& playerSeen) {
    const engine::Camera* camera = engine::Camera::Main(game_->engine());
    EXPECT_NE(camera, nullptr);
    int seen = 0;
    playerSeen = false;
    GameAssets& a = game_->assets();
    for (int i = 0; i < a.allRunners.Count(); ++i) {
      auto* runner = a.allRunners.GetAs<engine::GameObject>(i);
      if (!runner) continue;
      engine::Transform* body = runner->transform().Find("Body");
      engine::Transform* torso = body ? body->Find("Mesh") : nullptr;
      if (!torso) continue;
      const engine::Vector3 s = camera->WorldToScreenPoint(torso->Position());
      if (s.z <= 0) continue;
      const bool match = SameHue(Pixel({s.x, s.y}),
                                 torso->gameObject().GetComponent<engine::MeshRenderer>()->material.color);
      seen += match;
      if (runner == a.playerRunner.Value()) playerSeen = match;
    }
    return seen;
  }
};

TEST_P(Screenshot, StartMidRaceAndEndPanelShowWhatTheCameraProjects) {
  GameAssets& a = game_->assets();
  bool prompt = false, racing = false;
  a.showTutorial.AddListener([&] { prompt = true; });
  a.raceStart.AddListener([&] { racing = true; });

  // At the start prompt: every runner in a row in front of the camera.
  StepUntil([&] { return prompt; });
  game_->Step();
  Draw();
  EXPECT_GT(DistinctColours(), 20) << "a blank frame";
  bool playerSeen = false;
  EXPECT_EQ(RunnersSeen(playerSeen), a.allRunners.Count());
  EXPECT_TRUE(playerSeen);

  // Mid-race, three seconds after the start.
  StepUntil([&] { return racing; });
  for (int i = 0; i < 180; ++i)
    game_->Step();
  Draw();
  EXPECT_GE(RunnersSeen(playerSeen), 1);
  EXPECT_TRUE(playerSeen);

  // The end panel: its next-level button where its rectangle lies.
  engine::Button* next = game_->scene().winNextButton;
  StepUntil([&] {
    return next->gameObject().ActiveInHierarchy() ||
           game_->scene().loseNextButton->gameObject().ActiveInHierarchy();
  });
  if (!next->gameObject().ActiveInHierarchy()) next = game_->scene().loseNextButton;
  Draw();
  const engine::UiRect rect = next->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Color button = next->targetGraphic.Get()->color;
  // The button's face away from its label, and outside it the dimmed race.
  EXPECT_TRUE(SameHue(Pixel({rect.XMin() + 6, rect.YMin() + 6}), button));
  EXPECT_FALSE(SameHue(Pixel({rect.XMin() - 10, rect.YMin() - 10}), button));
}

// The first level's spring freezes the game with the slide prompt: the hand drawn from its icon
// sprite and the "SLIDE" label are on the frozen frame, where their rectangles lie.
TEST_P(Screenshot, TheFrozenSlidePromptShowsTheHandAndItsLabel) {
  Velmora::Widgets::TutorialManager& panel = *game_->scene().tutorialPanel;
  StepUntil([&] { return game_->engine().TimeScale() == 0 && panel.IsShown(); });
  StepUntil([&] { return panel.tween->IsComplete(); });  // the appear fade, on unscaled time
  ASSERT_EQ(game_->engine().TimeScale(), 0);
  ASSERT_EQ(panel.label->text, "SLIDE");
  Draw();

  const auto white = [&](engine::Vector2 p) {
    const engine::Vector3 c = Pixel(p);
    return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
  };
  const auto share = [&](const engine::UiRect& r) {
    int hits = 0, all = 0;
    for (float y = r.YMin() + 1; y < r.YMax() - 1; y += 1) {
      for (float x = r.XMin() + 1; x < r.XMax() - 1; x += 1) {
        hits += white({x, y});
        ++all;
      }
    }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  };
  engine::Transform* hand = panel.container->transform().Find("Hand");
  ASSERT_NE(hand, nullptr);
  // An outline icon: some of its box is white ink, most of it the panel behind (a plain quad in
  // place of the sprite would fill it).
  const float ink = share(hand->gameObject().GetComponent<engine::RectTransform>()->ScreenRect());
  EXPECT_GT(ink, 0.04f) << "no hand on the frame";
  EXPECT_LT(ink, 0.6f) << "a block where the hand should be";
  // The label's letters, white on the dark backing, inside its rectangle only.
  const engine::UiRect label = panel.label->rectTransform()->ScreenRect();
  const float letters = share(label);
  EXPECT_GT(letters, 0.02f) << "no \"SLIDE\" on the frame";
  EXPECT_LT(letters, 0.5f);
  const engine::UiRect box = panel.container->ScreenRect();
  EXPECT_FALSE(white({box.XMin() + 20, box.YMin() + 20})) << "the backing is dark";
  game_->Step();
  EXPECT_EQ(game_->engine().TimeScale(), 0) << "still frozen while the prompt is up";
}

// A person's start prompt stays until the first touch: the panel's tap gesture and its text.
TEST_P(Screenshot, TheStartPromptIsThePanelsTapToPlay) {
  game_.reset();
  auto created = GameSession::Create(options_, out_, GameSession::Player::Person);
  ASSERT_TRUE(created) << created.error();
  game_ = std::move(*created);
  Velmora::Widgets::TutorialManager& panel = *game_->scene().tutorialPanel;
  StepUntil([&] { return panel.IsShown(); });
  for (int i = 0; i < 30; ++i)
    game_->Step();
  EXPECT_EQ(panel.label->text, "TAP TO PLAY");
  EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo().IsName("TapTutorial"));
  Draw();
  const engine::UiRect label = panel.label->rectTransform()->ScreenRect();
  int white = 0;
  for (float y = label.YMin(); y < label.YMax(); ++y) {
    for (float x = label.XMin(); x < label.XMax(); ++x) {
      const engine::Vector3 c = Pixel({x, y});
      white += c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
    }
  }
  EXPECT_GT(white, 50) << "no \"TAP TO PLAY\" on the frame";
}

INSTANTIATE_TEST_SUITE_P(Apis, Screenshot,
                         ::testing::Values(engine::GraphicsApi::OpenGl33, engine::GraphicsApi::OpenGlEs30),
                         offscreen_game::ApiName);

}  // namespace
