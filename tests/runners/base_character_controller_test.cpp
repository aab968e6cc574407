/*
 * Checks the ground rays, velocity blending, disabling and reset of a runner's movement controller
 * against a real physics scene. Each test builds a runner, usually without gravity so that only
 * the controller can change its motion, and steps the engine before it reads or sets anything on
 * the body. Ground results come from that step, while blend results are read straight after a
 * direct call, with no physics step in between.
 */
#include "runners/base_character_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/gizmos.h"
#include "runner_fixture.h"

namespace {

struct GroundCase {
  const char* name;
  // GoogleTest finds this by argument lookup and prints the case name instead of the struct's raw
  // bytes.
  friend void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
  float floorMinX, floorMaxX;
  float runnerX;
  bool grounded;
  const char* rays;  // the rays the debug view shows, in order: G hit, R missed
};

class GroundCheck : public RunnerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundCheck, ThreeRaysAlongWorldX) {
  const GroundCase& c = GetParam();
  Floor(c.floorMinX, c.floorMaxX);
  // Feet at 0.01 put the centre at 1.01, so rays 1.1 long end at -0.09, just under the floor's top
  // face at 0.
  RunnerBehaviour& runner = Runner({c.runnerX, 0.01f, 0}, /*useGravity=*/false);
  engine.Step(kStep);
  EXPECT_EQ(Controller(runner).IsGrounded(), c.grounded);

  engine::Gizmos& gizmos = engine::Gizmos::Of(engine);
  gizmos.Collect();
  const std::string rays(c.rays);
  // One line is drawn per ray cast, and casting stops at the first hit, so "G" means one ray and
  // "RRG" means all three.
  ASSERT_EQ(gizmos.Lines().size(), rays.size());
  for (size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Gizmos::Line& line = gizmos.Lines()[i];
    // Rays go from low x to high x, 0.15 apart: a runner at -0.1 casts at -0.25, -0.1 and 0.05,
    // and only the last is over a floor starting at 0.
    const engine::Vector3 start(c.runnerX - 0.15f + 0.15f * static_cast<float>(i), 1.01f, 0);
    EXPECT_NEAR(engine::Distance(line.from, start), 0, 1e-4f);
    EXPECT_NEAR(engine::Distance(line.to, start - engine::Vector3(0, 1.1f, 0)), 0, 1e-4f);
    EXPECT_EQ(line.color, rays[i] == 'G' ? (engine::Color{0, 1, 0, 1}) : (engine::Color{1, 0, 0, 1}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundCheck,
                         ::testing::Values(GroundCase{"CentreOverFloor", -10, 10, 0, true, "G"},
                                           GroundCase{"OnlyLeftRayOverFloor", -10, 0, 0.1f, true, "G"},
                                           GroundCase{"OnlyRightRayOverFloor", 0, 10, -0.1f, true, "RRG"},
                                           GroundCase{"AllRaysPastTheEdge", -10, 0, 0.2f, false, "RRR"}),
                         [](const ::testing::TestParamInfo<GroundCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(RunnerTest, GroundLayersOnlyCount) {
  engine::GameObject& floor = Floor();
  // Layer 0 is outside the settings' ground mask, so the rays must ignore a floor that is within
  // their reach.
  floor.SetLayer(0);
  RunnerBehaviour& runner = Runner({0, 0.01f, 0}, false);
  engine.Step(kStep);
  EXPECT_FALSE(Controller(runner).IsGrounded());
}

TEST_F(RunnerTest, RunnerFallingOntoTheFloorBecomesGrounded) {
  Floor();
  RunnerBehaviour& runner = Runner({0, 3, 0});
  engine.Step(kStep);
  EXPECT_FALSE(Controller(runner).IsGrounded());
  engine.StepFrames(100, kStep);
  EXPECT_TRUE(Controller(runner).IsGrounded());
  // The capsule is 2 high, so its centre rests 1 above the floor.
  EXPECT_NEAR(runner.transform().Position().y, 1.0f, 0.05f);
}

struct BlendCase {
  const char* name;
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
  engine::Vector3 velocity;
  engine::Vector2 direction;
  engine::Vector3 expected;
};

class VelocityBlend : public RunnerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(VelocityBlend, ClosesThirtyPercentOfTheGapCappedAtSpeedPerAxis) {
  const BlendCase& c = GetParam();
  RunnerBehaviour& runner = Runner({0, 5, 0}, false);
  engine.Step(kStep);
  Body(runner).SetVelocity(c.velocity);
  // The target is direction times 5, and 0.3 of the gap to it is applied at once. From z = -20 the
  // gap to 5 is 25, 0.3 of it is 7.5, and the cap cuts that to 5, giving -15. The vertical change
  // has no cap: -40 loses 12 and becomes -28.
  Controller(runner).UpdateMovement(c.direction, 5, 0.3f, kStep, true);
  const engine::Vector3 v = Body(runner).Velocity();
  EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VelocityBlend,
    ::testing::Values(BlendCase{"ZeroDirectionBrakesToSeventyPercent", {2, 1, 3}, {0, 0}, {1.4f, 0.7f, 2.1f}},
                      BlendCase{"FullStickForwardFromRest", {0, 0, 0}, {0, 1}, {0, 0, 1.5f}},
                      BlendCase{"LargeGapCorrectedByAtMostSpeed", {0, 0, -20}, {0, 1}, {0, 0, -15}},
                      BlendCase{"LargeGapOnBothAxes", {30, 0, -30}, {-1, 1}, {25, 0, -25}},
                      BlendCase{"VerticalIsNotCapped", {0, -40, 0}, {0, 0}, {0, -28, 0}}),
    [](const ::testing::TestParamInfo<BlendCase>& p) { return std::string(p.param.name); });

TEST_F(RunnerTest, NoSteeringAndNoBrakingInTheAir) {
  RunnerBehaviour& runner = Runner({0, 5, 0}, false);  // no floor: every ray misses
  engine.Step(kStep);
  Body(runner).SetVelocity({1, 0, 2});
  for (int i = 0; i < 10; ++i) {
    // Steering or braking would show up within these ten frames, as each blend closes part of the
    // gap.
    runner.Move({1, 1, 0});
    engine.Step(kStep);
  }
  EXPECT_FALSE(Controller(runner).IsGrounded());
  EXPECT_NEAR(Body(runner).Velocity().x, 1, 1e-4f);
  EXPECT_NEAR(Body(runner).Velocity().z, 2, 1e-4f);
}

TEST_F(RunnerTest, DisabledControllerAppliesNothing) {
  RunnerBehaviour& runner = Runner({0, 5, 0}, false);
  engine.Step(kStep);
  Controller(runner).SetEnabled(false);
  Controller(runner).UpdateMovement({1, 1}, 5, 0.3f, kStep, true);
  // With the controller enabled, the same call would give 1.5 on x and z.
  EXPECT_EQ(Body(runner).Velocity(), engine::Vector3(0, 0, 0));
}

TEST_F(RunnerTest, ResetDataPutsTheRunnerAtTheOriginAtRest) {
  RunnerBehaviour& runner = Runner({3, 5, 7}, false);
  engine.Step(kStep);
  Body(runner).SetVelocity({1, 2, 3});
  Controller(runner).ResetData();
  EXPECT_EQ(runner.transform().Position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(Body(runner).Velocity(), engine::Vector3(0, 0, 0));
}

}  // namespace
