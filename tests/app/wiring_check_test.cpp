// The game as it ships, built by the code the game runs: the main scene, every level of the level
// set, each level's own runners and finish slots spawned by its own set-up, and the templates the
// runners make on the way (placement label, trajectory dot). No required reference may be unset.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "camera/camera_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "race/level_behaviour.h"
#include "race/placement_icon_behaviour.h"
#include "springs/trajectory.h"
#include "support/fresh_progress.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The screen's pixel size, as a window of that size gives it.
void SetScreen(engine::Engine& engine, int width, int height) {
  engine::Screen::Of(engine).SetSize(width, height);
}

class WiringCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    options.prefsPath = progress.Path();
    auto created = GameSession::Create(options, out);
    ASSERT_TRUE(created) << created.error();
    game = std::move(*created);
  }
  void TearDown() override { game.reset(); }

  engine::Scene& scene() { return game->engine().GetScene(); }
  GameAssets& assets() { return game->assets(); }

  engine::GameObject& InstantiateLevel(int index) {
    const auto* level = assets().levelSet.GetAs<engine::Template>(index);
    EXPECT_NE(level, nullptr) << "level " << index;
    return scene().Instantiate(*level);
  }

  // Every unset required reference in the whole scene.
  std::vector<std::string> Unset() {
    std::vector<std::string> lines;
    for (engine::GameObject* root : scene().Roots()) {
      const std::vector<std::string> more = engine::UnsetReferences(*root);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
  }

  FreshProgress progress{"wiring"};
  CommandLine options;
  std::ostringstream out;
  std::unique_ptr<GameSession> game;
};

TEST_F(WiringCheck, EveryShippedTemplateSetsEveryRequiredReference) {
  ASSERT_GT(assets().levelSet.Count(), 0);
  for (int i = 0; i < assets().levelSet.Count(); ++i) {
    auto* setup = InstantiateLevel(i).GetComponent<LevelBehaviour>();
    ASSERT_NE(setup, nullptr) << "level " << i;
    setup->RoundSetup();
  }
  // The templates a runner instantiates only mid-race.
  auto* placement = scene().FindFirstObjectByType<PlacementIconBehaviour>();
  ASSERT_NE(placement, nullptr);
  ASSERT_NE(placement->uiNumberTemplate, nullptr);
  scene().Instantiate(*placement->uiNumberTemplate);
  for (Trajectory* arc : scene().FindObjectsByType<Trajectory>()) {
    if (arc->dotTemplate) scene().Instantiate(*arc->dotTemplate);
  }

  EXPECT_THAT(Unset(), IsEmpty());
}

// The player's runner without the dot its arc is drawn with: fine at the start, a crash at the
// first spring. The check names that one binding and nothing else in the scene.
TEST_F(WiringCheck, ATemplateMissingOneBindingIsNamedByObjectComponentAndField) {
  const engine::Template* player = InstantiateLevel(0).GetComponent<LevelBehaviour>()->playerRunnerTemplate;
  ASSERT_NE(player, nullptr);
  const engine::Template broken("Player", [player](engine::GameObject& root) {
    player->Build(root);
    root.GetComponentInChildren<Trajectory>(true)->dotTemplate = nullptr;
  });
  scene().Instantiate(broken);

  EXPECT_THAT(Unset(), ElementsAre("Player/Trajectory: Trajectory.dotTemplate"));
}

// The start framing's field of view is the 9:16 screen's, fitted to the screen the race is set up on.
TEST_F(WiringCheck, TheStartFramingKeepsTheHorizontalViewOnAnyScreenShape) {
  struct Screen {
    int width;
    int height;
    float fov;  // degrees: 2 atan(tan 30 x (9 / 16) / aspect)
  };
  CameraManager& modes = *game->scene().cameraManager;
  for (const Screen screen : {Screen{1536, 2048, 46.8264f}, Screen{1080, 2340, 70.2639f}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    SetScreen(game->engine(), screen.width, screen.height);
    modes.SetRunMode();  // a change away first: the set-up's Start framing must be a change
    assets().raceSetup.Raise();
    EXPECT_EQ(modes._mode, CameraMode::Start);
    EXPECT_NEAR(modes.cam->fieldOfView, screen.fov, 0.01f);
  }
}

}  // namespace
