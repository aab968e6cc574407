#include "scene/level_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "levels/platform_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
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

// A track as long as the longest the rivals' navigation mesh covers.
LevelDescription LongTrack() {
  LevelDescription level = StepTrack();
  level.name = "Long";
  level.track.FloorLength = 1700;
  level.track.floorWidth = 10;
  level.track.startingPlatformWidth = 10;
  level.endingSpawnPos = {0, 0, 1706};
  level.finishLine = {1701.4f, {10, 4, 1.2f}};
  level.springs = {{{0, 0, 1699.7f}, 0, 40, 1, true}};
  return level;
}

class LongTrackLevel : public ::testing::Test {
 protected:
  LongTrackLevel() : templates(assets) {
    level = MakeLevelTemplate(LongTrack(), assets, templates);
    engine.GetScene().Instantiate(*level);
    engine.Step(1.0f / 60);
  }

  // A body the size of a runner's, standing at (x, 1, z) with its feet on the floor.
  engine::Rigidbody& Runner(float x, float z) {
    engine::GameObject& runner = engine.GetScene().CreateObject("Runner");
    runner.SetLayer(layers::kRunner);
    runner.transform().SetPosition({x, 1, z});
    auto& body = runner.AddComponent<engine::Rigidbody>();
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 2;
    return body;
  }

  GameAssets assets;
  RaceTemplates templates;
  std::unique_ptr<engine::Template> level;
  engine::Engine engine;
};

// On one box this long a runner far along sank into the floor and stuck there.
TEST_F(LongTrackLevel, ARunnerRunningAnywhereAlongItStaysOnTopOfTheFloor) {
  for (const float z : {20.0f, 640.0f, 1275.0f, 1640.0f}) {
    SCOPED_TRACE(z);
    engine::Rigidbody& body = Runner(-2, z);
    float lowest = 1;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds, across a few of the floor's joins
      body.SetVelocity({0, body.Velocity().y, 6});
      engine.Step(1.0f / 60);
      lowest = std::min(lowest, body.Position().y);
    }
    EXPECT_NEAR(lowest, 1, 0.005f);
    EXPECT_NEAR(body.Position().z, z + 18, 0.5f);
    engine.GetScene().Destroy(body.gameObject());
  }
}

TEST_F(LongTrackLevel, ItsFloorAndWallsLeaveNoOpeningAlongTheirWholeLength) {
  const engine::LayerMask ground = engine::LayerMask::Of({layers::kGround});
  const engine::LayerMask walls = engine::LayerMask::Of({layers::kWall});
  for (float z = 0.05f; z < 1700.3f; z += 12.5f) {
    SCOPED_TRACE(z);
    engine::RaycastHit hit;
    if (z < 1700) {
      ASSERT_TRUE(engine::Raycast(engine, {3, 5, z}, {0, -1, 0}, 10, &hit, ground, false));
      EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    }
    for (const float side : {-1.0f, 1.0f}) {  // the walls run on along the gap
      ASSERT_TRUE(engine::Raycast(engine, {0, 1, z}, {side, 0, 0}, 10, &hit, walls, false));
      EXPECT_NEAR(hit.distance, 5, 0.02f);
    }
  }
}

}  // namespace
