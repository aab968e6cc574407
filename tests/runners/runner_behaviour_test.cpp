/*
 * Checks which way a runner turns as it travels and how its Move input reaches the body. Each test
 * places a runner, steps once, sets a velocity or calls Move, then reads the transform or body.
 * Facing follows the horizontal direction of travel, except for the rival's variant, which keeps
 * its rotation.
 */
#include "runners/runner_behaviour.h"

#include <gtest/gtest.h>

#include "runner_fixture.h"

namespace {

struct FacingCase {
  const char* name;
  friend void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }
  engine::Vector3 velocity;
  bool turns;
};

class Facing : public RunnerTest, public ::testing::WithParamInterface<FacingCase> {};

// Frames of 0.1 s make the turn fraction 1: a turning runner faces its flat
// direction of travel in one frame.
TEST_P(Facing, TurnsTowardsTheFlatDirectionOfTravel) {
  const FacingCase& c = GetParam();
  // High up with no floor or gravity, the velocity set below is not disturbed by contact or
  // falling.
  RunnerBehaviour& runner = Runner({0, 5, 0}, false);
  engine.Step(kStep);
  Body(runner).SetVelocity(c.velocity);
  engine.Step(0.1f);
  const engine::Vector3 forward = runner.transform().Forward();
  if (c.turns) {
    const engine::Vector3 flat = engine::Normalized(engine::Vector3(c.velocity.x, 0, c.velocity.z));
    EXPECT_NEAR(forward.x, flat.x, 1e-3f);
    EXPECT_NEAR(forward.y, 0, 1e-3f);
    EXPECT_NEAR(forward.z, flat.z, 1e-3f);
  } else {
    EXPECT_NEAR(forward.z, 1, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Facing,
                         ::testing::Values(FacingCase{"Sideways", {1, 0, 0}, true},
                                           FacingCase{"SlowDiagonal", {0.01f, 0, -0.01f}, true},
                                           FacingCase{"MostlyUpButTilted", {1, 4.8f, 0}, true},
                                           FacingCase{"StraightUp", {0, 5, 0}, false},
                                           FacingCase{"NearlyStraightDown", {0.05f, -1, 0}, false},
                                           FacingCase{"AtRest", {0, 0, 0}, false}),
                         [](const ::testing::TestParamInfo<FacingCase>& p) {
                           // The name becomes part of the test's name, so it may hold only
                           // letters, digits and underscores.
                           return std::string(p.param.name);
                         });

TEST_F(RunnerTest, RivalRunnerIsNeverTurned) {
  EnemyRunnerBehaviour& rival = Runner<EnemyRunnerBehaviour>({0, 5, 0}, false);
  engine.Step(kStep);
  Body(rival).SetVelocity({3, 0, 0});
  engine.Step(0.1f);
  EXPECT_NEAR(rival.transform().Forward().z, 1, 1e-5f);
}

TEST_F(RunnerTest, MovePassesXAndYAsWorldXAndZ) {
  Floor();
  RunnerBehaviour& runner = Runner({0, 0.01f, 0}, false);
  engine.Step(kStep);
  ASSERT_TRUE(runner.IsGrounded());
  runner.Move({1, 0, 7});  // z is dropped: no forward share
  EXPECT_NEAR(Body(runner).Velocity().x, 1.5f, 1e-4f);
  EXPECT_NEAR(Body(runner).Velocity().z, 0, 1e-4f);

  runner.SetEnabled(false);
  // A disabled runner must ignore Move; otherwise this forward input would raise z above 0.
  runner.Move({0, 1, 0});
  EXPECT_NEAR(Body(runner).Velocity().z, 0, 1e-4f);
}

}  // namespace
