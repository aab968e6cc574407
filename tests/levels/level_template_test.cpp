#include "scene/level_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "levels/platform_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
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

// Whether a ray straight down at (0, z) finds a floor.
bool FloorAt(engine::Engine& engine, float z) {
  engine::RaycastHit hit;
  return engine::Raycast(engine, {0, 5, z}, {0, -1, 0}, 10, &hit, engine::LayerMask::Of({layers::kGround}),
                         false);
}

TEST_F(LevelWalls, ThePlatformBuilderPlacesTheFloorsFromTheFileLengths) {
  struct Case {
    float z;
    bool floor;
  };
  // Start -6..0, floor 0..30, gap 30..30.4, ending platform 30.4..40.4.
  const Case cases[] = {{-6.1f, false}, {-5.9f, true}, {15, true},    {29.9f, true},
                        {30.2f, false}, {30.5f, true}, {40.3f, true}, {40.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(FloorAt(engine, c.z), c.floor);
  }

  // The level keeps its builder with the file's lengths, so an author's tool
  // can lay the pieces out again: a longer floor moves the ending platform on.
  auto* builder = engine.GetScene().FindObjectsByType<PlatformBuilder>().front();
  EXPECT_EQ(builder->FloorLength, 30);
  EXPECT_FLOAT_EQ(builder->EndingPlatformOffset, 0.4f);
  builder->FloorLength = 40;
  builder->Build();
  engine.Step(1.0f / 60);
  EXPECT_TRUE(FloorAt(engine, 35));
  EXPECT_FALSE(FloorAt(engine, 40.2f));
  EXPECT_TRUE(FloorAt(engine, 45));
}

TEST_F(LevelWalls, ScenerySpreadsItsCubesOverTheAreaBelowTheTrack) {
  // The pads carry effects of their own; the scenery is one system.
  std::vector<engine::ParticleSystem*> systems;
  for (engine::ParticleSystem* system : engine.GetScene().FindObjectsByType<engine::ParticleSystem>()) {
    if (system->gameObject().Name() == "FX_EnvironmentCubes") systems.push_back(system);
  }
  ASSERT_EQ(systems.size(), 1u);
  const engine::ParticleSystem& cubes = *systems.front();
  EXPECT_NE(cubes.transform().Parent()->gameObject().GetComponent<EnvironmentPlacer>(), nullptr);
  EXPECT_EQ(cubes.renderMode, engine::ParticleRenderMode::Cube);
  // The defaults: 40 wide, L = 30 + 0.4 + 20 long, one cube per square unit.
  ASSERT_EQ(cubes.ParticleCount(), 2016);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, maxY = -1e9f;
  for (const engine::Particle& p : cubes.Particles()) {
    const engine::Vector3 at = cubes.WorldPosition(p);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
    minZ = std::min(minZ, at.z);
    maxZ = std::max(maxZ, at.z);
    maxY = std::max(maxY, at.y + p.size / 2);
  }
  EXPECT_GE(minX, -20);
  EXPECT_LE(maxX, 20);
  EXPECT_LT(minX, -19);  // spread over the whole area, not bunched
  EXPECT_GT(maxX, 19);
  EXPECT_GE(minZ, 0);
  EXPECT_LE(maxZ, 50.4f);
  EXPECT_GT(maxZ, 49);
  EXPECT_LT(maxY, -2);  // well below the floor, whose underside is at -1

  // A minute later none has risen into the track.
  engine.StepFrames(3600, 1.0f / 60);
  for (const engine::Particle& p : cubes.Particles())
    ASSERT_LT(cubes.WorldPosition(p).y + p.size / 2, -1);
}

}  // namespace
