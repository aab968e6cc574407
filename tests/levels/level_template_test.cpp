#include "scene/level_template.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "scene/layers.h"

namespace {

// Static boxes keep a collision margin of about a centimetre.
constexpr float kMargin = 0.02f;

// A track whose pieces differ in width: start 8, floor 6, ending platform 10.
LevelDescription StepTrack() {
  LevelDescription level;
  level.name = "Steps";
  level.runnerCount = 2;
  level.track.FloorLength = 30;
  level.track.EndingPlatformOffset = 0.4f;
  level.track.floorWidth = 6;
  level.track.sideWallHeight = 2.5f;
  level.track.startingPlatformLength = 6;
  level.track.startingPlatformWidth = 8;
  level.track.endingPlatformLength = 10;
  level.track.endingPlatformWidth = 10;
  level.midSpawnPos = {0, 0, -3};
  level.endingSpawnPos = {0, 0, 36};
  level.finishLine = {31.4f, {10, 4, 1.2f}};
  level.springs.push_back({{0, 0, 29.7f}, 0, 40, 1, true});
  return level;
}

class LevelWalls : public ::testing::Test {
 protected:
  LevelWalls() : templates(assets) {
    level = MakeLevelTemplate(StepTrack(), assets, templates);
    engine.GetScene().Instantiate(*level);
    engine.Step(1.0f / 60);
  }

  // Distance a ray at runner height travels from (x, 1, z) along `direction` before it meets a wall.
  float ToWall(float x, float z, engine::Vector3 direction) {
    engine::RaycastHit hit;
    const bool found = engine::Raycast(engine, {x, 1, z}, direction, 20, &hit,
                                       engine::LayerMask::Of({layers::kWall}), false);
    return found ? hit.distance : -1;
  }

  GameAssets assets;
  RaceTemplates templates;
  std::unique_ptr<engine::Template> level;
  engine::Engine engine;
};

// Walls at the widest piece's edges left a ditch beside the narrower floor,
// where a runner thrown sideways fell for good.
TEST_F(LevelWalls, EachPieceIsWalledAtItsOwnEdges) {
  struct Case {
    float z, halfWidth;
  };
  for (const Case c : {Case{-3, 4}, Case{10, 3}, Case{29.9f, 3}, Case{30.2f, 3}, Case{35, 5}}) {
    SCOPED_TRACE(c.z);
    EXPECT_NEAR(ToWall(0, c.z, {1, 0, 0}), c.halfWidth, kMargin);
    EXPECT_NEAR(ToWall(0, c.z, {-1, 0, 0}), c.halfWidth, kMargin);
  }
}

TEST_F(LevelWalls, WhereTheWidthChangesACrossWallClosesTheStep) {
  // On the starting platform's overhang, heading on along the track.
  EXPECT_NEAR(ToWall(3.5f, -1, {0, 0, 1}), 1, kMargin);
  EXPECT_NEAR(ToWall(-3.5f, -1, {0, 0, 1}), 1, kMargin);
  // On the ending platform's overhang, heading back towards the gap.
  EXPECT_NEAR(ToWall(4, 32, {0, 0, -1}), 32 - 30.4f, kMargin);
}

}  // namespace
