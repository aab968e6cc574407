/*
 * Feeds a virtual stick through the player controller and checks what arrives at the runner's
 * rigid body. Stick input counts only between AllowMove and StopMove; after that the last
 * direction stays stored and the body coasts. The setup adds the stick first, then the floor, the
 * runner and the controller on the runner's object, and steps once before a test begins.
 */
#include "runners/player_controller.h"

#include <gtest/gtest.h>

#include "platform/input/game_controller.h"
#include "runner_fixture.h"

namespace {

class PlayerControllerTest : public RunnerTest {
 protected:
  void SetUp() override {
    stick = &engine::GameController::Of(engine).AddDevice<engine::VirtualStick>();
    Floor();
    // The centre sits at y 1.01, so the ground rays of length 1.1 reach the floor although gravity
    // is off.
    runner = &Runner({0, 0.01f, 0}, false);
    player = &runner->gameObject().AddComponent<PlayerController>();
    player->runner = runner;
    engine.Step(kStep);
  }

  engine::VirtualStick* stick = nullptr;
  RunnerBehaviour* runner = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(PlayerControllerTest, StickHasNoEffectBeforeMovementIsAllowed) {
  stick->SetStick({0, 1});
  engine.StepFrames(10, kStep);
  EXPECT_EQ(Body(*runner).Velocity(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(player->InputDir(), engine::Vector3(0, 0, 0));
}

TEST_F(PlayerControllerTest, StickDrivesTheRunnerAlongTheRaceOnceAllowed) {
  stick->SetStick({0, 1});
  player->AllowMove();
  engine.StepFrames(50, kStep);
  EXPECT_NEAR(Body(*runner).Velocity().z, settings.speed, 0.05f);
  EXPECT_NEAR(Body(*runner).Velocity().x, 0, 1e-3f);
}

TEST_F(PlayerControllerTest, StopMoveKeepsTheVelocity) {
  stick->SetStick({1, 0});
  player->AllowMove();
  engine.StepFrames(50, kStep);
  player->StopMove();
  const float before = Body(*runner).Velocity().x;
  stick->SetStick({0, 0});
  engine.StepFrames(5, kStep);
  EXPECT_GT(before, 4.5f);
  EXPECT_NEAR(Body(*runner).Velocity().x, before, 0.2f);  // only friction acts now
  // The released stick was not read after StopMove, so the old direction remains.
  EXPECT_EQ(player->InputDir(), engine::Vector3(1, 0, 0));
}

TEST_F(PlayerControllerTest, ReleasedStickBrakesOnTheGround) {
  stick->SetStick({0, 1});
  player->AllowMove();
  engine.StepFrames(50, kStep);
  stick->SetStick({0, 0});
  engine.StepFrames(30, kStep);
  EXPECT_LT(Body(*runner).Velocity().z, 0.01f);
}

}  // namespace
