#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preference_store.h"
#include "scene/level_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
const fs::path kMazeLevel = kLevels / "maze_test.json";
const fs::path kMazeRun = kLevels / "level_24.json";

class MazePlay : public ::testing::Test {
 protected:
  void Start(uint64_t seed, const fs::path& file = kMazeLevel) {
    const engine::Result<LevelDescription> read = LoadLevelFile(file);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read->maze.has_value());
    level = *read;
    CommandLine options;
    options.seed = seed;
    auto created =
        GameSession::Create(options, out, {level}, std::make_unique<engine::MemoryPreferenceStore>());
    ASSERT_TRUE(created.ok()) << created.error();
    game = std::move(*created);
  }

  // Steps until the race lines say `line`, for at most `seconds` of game time.
  bool PlayUntil(const std::string& line, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / GameSession::kFrameSeconds); ++frame) {
      if (out.str().find(line) != std::string::npos) return true;
      game->Step();
    }
    return out.str().find(line) != std::string::npos;
  }

  float PlayerZ() {
    auto* runner = dynamic_cast<engine::GameObject*>(game->assets().playerRunner.Value());
    return runner ? runner->transform().Position().z : -1000;
  }

  LevelDescription level;
  std::ostringstream out;
  std::unique_ptr<GameSession> game;
};

// Rivals find their way on the navigation mesh, the autopilot along the same
// system's paths: the race ends with every runner in. In the races of seeds
// 13 and 147 two rivals once held each other at the entrance's wall end.
TEST_F(MazePlay, EveryRunnerGetsThroughTheMazeToTheFinish) {
  for (uint64_t seed : {0u, 1u, 2u, 13u, 147u}) {
    SCOPED_TRACE(seed);
    Start(seed);
    ASSERT_TRUE(game);
    EXPECT_TRUE(PlayUntil("every runner finished", 90)) << out.str();
    EXPECT_NE(out.str().find("finish 1: player"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("still racing"), std::string::npos) << out.str();
    out.str("");
  }
}

// In the race of seed 161 on the shipped "Maze Run", a rival pushed on past
// its corner by the exit stood pressed against the maze's far wall for good,
// heading straight for the corner beyond it.
TEST_F(MazePlay, ARivalPushedPastACornerByAWallGoesBackRoundIt) {
  Start(161, kMazeRun);
  ASSERT_TRUE(game);
  EXPECT_TRUE(PlayUntil("every runner finished", 120)) << out.str();
  EXPECT_EQ(out.str().find("still racing"), std::string::npos) << out.str();
}

// Held forward, as on a level without a maze, the player's runner stays
// against the maze's walls: the steering is what takes it through.
TEST_F(MazePlay, HoldingForwardLeavesThePlayerInTheMaze) {
  Start(0);
  ASSERT_TRUE(game);
  ASSERT_TRUE(PlayUntil("start, 4 runners", 10)) << out.str();
  ASSERT_TRUE(game->pilot()->mazeExit.has_value());
  game->pilot()->mazeExit.reset();
  PlayUntil("finish 1: player", 30);
  EXPECT_EQ(out.str().find("finish 1: player"), std::string::npos) << out.str();
  EXPECT_LT(PlayerZ(), level.maze->ToZ());
}

}  // namespace
