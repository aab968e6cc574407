// The player's own runner is marked while the field stands at the start, and only then.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "camera/ui_screen_from_world_target.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "scene/player_start_marker.h"
#include "support/fresh_progress.h"

namespace {

TEST(StartMarker, MarksThePlayersRunnerFromSetUpToTheStart) {
  CommandLine options;
  options.levels = 1;
  // Declared before the game, so it is destroyed after it.
  const FreshProgress progress("start-marker");
  options.prefsPath = progress.Path();
  std::ostringstream out;
  auto created = GameSession::Create(options, out);
  ASSERT_TRUE(created) << created.error();
  std::unique_ptr<GameSession> game = std::move(*created);
  GameAssets& a = game->assets();
  bool started = false;
  // Subscribed before the first step, so a start raised during any later step is caught.
  a.raceStart.AddListener([&] { started = true; });

  // The player's runner is read only after these steps, since set-up has to run first.
  for (int i = 0; i < 30; ++i)
    game->Step();  // set up, standing at the start
  auto* player = dynamic_cast<engine::GameObject*>(a.playerRunner.Value());
  ASSERT_NE(player, nullptr);
  const PlayerStartMarker* marker = player->GetComponent<PlayerStartMarker>();
  ASSERT_NE(marker, nullptr);
  // Both pointers are dereferenced below, so a null one ends the test here.
  ASSERT_TRUE(marker->ring && marker->label);
  EXPECT_TRUE(marker->ring->ActiveInHierarchy());
  EXPECT_TRUE(marker->label->ActiveInHierarchy());
  EXPECT_EQ(marker->label->GetComponent<UIScreenFromWorldTarget>()->target.Get(), player);
  // Only the player's runner carries one.
  for (int i = 0; i < a.allRunners.Count(); ++i) {
    const auto* runner = a.allRunners.GetAs<engine::GameObject>(i);
    if (runner != player) {
      EXPECT_EQ(runner->GetComponent<PlayerStartMarker>(), nullptr);
    }
  }

  // Stops after at most 60 * 20 = 1200 steps, so a race that never starts fails the assertion
  // below with the log instead of looping for ever.
  for (int i = 0; i < 60 * 20 && !started; ++i)
    game->Step();
  ASSERT_TRUE(started) << out.str();
  // One whole frame after the event, so the result does not hang on whether the marker updates
  // before or after the start is raised within a frame.
  game->Step();
  EXPECT_FALSE(marker->ring->ActiveInHierarchy());
  EXPECT_FALSE(marker->label->ActiveInHierarchy());
  std::filesystem::remove(options.prefsPath);
}

}  // namespace
