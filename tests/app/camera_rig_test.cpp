// The camera rig as the main scene binds it, watched through a headless race.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "camera/camera_follow.h"
#include "camera/camera_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "support/fresh_progress.h"

namespace {

TEST(CameraRig, FramesEachPhaseOfTheRaceAndFollowsThePlayerToTheFinish) {
  CommandLine options;
  options.levels = 1;
  options.seed = 3;
  const FreshProgress progress("camera-rig");
  options.prefsPath = progress.Path();
  std::ostringstream out;
  auto created = GameSession::Create(options, out);
  ASSERT_TRUE(created) << created.error();
  std::unique_ptr<GameSession> game = std::move(*created);
  GameAssets& a = game->assets();
  CameraManager& modes = *game->scene().cameraManager;
  const engine::Transform& rig = modes.transform();

  // The mode each moment leaves behind, read one frame later.
  std::vector<CameraMode> seen;
  bool pending = false;
  for (engine::SignalChannel* moment :
       {&a.raceSetup, &a.raceStart, &a.playerLockedOnSpring, &a.playerLanded, &a.raceEnd})
    moment->AddListener([&] { pending = true; });

  float maxGapBehind = 0;  // how far the rig's z fell behind the player's + 4 while running
  bool running = false;
  a.raceStart.AddListener([&] { running = true; });
  a.raceEnd.AddListener([&] { running = false; });
  for (int frame = 0; frame < 60 * 60 && a.finishedRunners.Count() < 1; ++frame) {
    const bool record = pending;
    pending = false;
    game->Step();
    if (record) seen.push_back(modes._mode);
    auto* player = dynamic_cast<engine::GameObject*>(a.playerRunner.Value());
    if (running && player && game->assets().playerRunner.Value()) {
      const engine::Vector3 p = player->transform().Position();
      EXPECT_NEAR(rig.Position().x, p.x, 2.0f) << "frame " << frame;
      maxGapBehind = std::max(maxGapBehind, p.z + 4 - rig.Position().z);
    }
  }
  ASSERT_EQ(a.finishedRunners.Count(), 1) << out.str();
  for (int i = 0; i < 90; ++i)
    game->Step();
  seen.push_back(modes._mode);

  // Set-up, start, then at least one launch and landing, then the finish.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front(), CameraMode::Start);
  EXPECT_EQ(seen[1], CameraMode::Run);
  EXPECT_EQ(seen[2], CameraMode::Spring);
  EXPECT_EQ(seen.back(), CameraMode::Ending);
  // A fast-moving target leaves the rig a little behind, never far.
  EXPECT_LT(maxGapBehind, 6.0f);
  // Ending frames the finish from the middle of the track, and the rig stops
  // short of the row of finish slots.
  EXPECT_NEAR(rig.Position().x, 0, 0.01f);
  auto* row = dynamic_cast<engine::GameObject*>(a.finishRow.Value());
  ASSERT_NE(row, nullptr);
  EXPECT_LE(rig.Position().z, row->transform().Position().z);
  EXPECT_GT(rig.Position().z, row->transform().Position().z - 3);
  std::filesystem::remove(options.prefsPath);
}

}  // namespace
