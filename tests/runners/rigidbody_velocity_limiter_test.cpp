/*
 * Checks a component that caps a rigid body's speed, on a ball without gravity so that only the
 * limiter changes a velocity. Each test sets a velocity or a limit, steps the engine and reads the
 * result. A temporary limit carries a timer that returns to the limit taken at creation, and the
 * timing tests step in 0.1 s frames around its end.
 */
#include "runners/rigidbody_velocity_limiter.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace {

class LimiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Template ball("ball", [](engine::GameObject& root) {
      root.AddComponent<engine::Rigidbody>().useGravity = false;
      root.AddComponent<engine::SphereCollider>();
      root.AddComponent<RigidbodyVelocityLimiter>().maxVelocity = 10;
    });
    engine::GameObject& go = engine.GetScene().Instantiate(ball);
    body = go.GetComponent<engine::Rigidbody>();
    limiter = go.GetComponent<RigidbodyVelocityLimiter>();
    engine.Step(0.02f);
  }

  float SpeedAfterStep(engine::Vector3 velocity) {
    body->SetVelocity(velocity);
    engine.Step(0.02f);
    return engine::Magnitude(body->Velocity());
  }

  engine::Engine engine;
  engine::Rigidbody* body = nullptr;
  RigidbodyVelocityLimiter* limiter = nullptr;
};

TEST_F(LimiterTest, CapsTheSpeedKeepingTheDirectionAndNeverSpeedsUp) {
  // The speed is 50, so the velocity is scaled by 0.2 to (6, 0, 8), and x / z stays 0.75.
  EXPECT_NEAR(SpeedAfterStep({30, 0, 40}), 10, 1e-3f);
  EXPECT_NEAR(body->Velocity().x / body->Velocity().z, 0.75f, 1e-4f);
  EXPECT_NEAR(SpeedAfterStep({0, 0, 10}), 10, 1e-4f);
  EXPECT_NEAR(SpeedAfterStep({0, 3, 0}), 3, 1e-4f);
}

TEST_F(LimiterTest, EmptyBodyReferenceIsFilledFromItsObject) {
  EXPECT_EQ(limiter->rigidbody.Get(), body);
}

TEST_F(LimiterTest, TemporaryOverrideFallsBackInRealTimeEvenWhilePaused) {
  limiter->TemporarilyOverrideMaxVelocity(0, 0.5f);
  EXPECT_NEAR(SpeedAfterStep({5, 0, 0}), 0, 1e-5f);  // an override of 0 stops the body

  engine.SetTimeScale(0);
  // At time scale 0 game time stands still, yet 0.4 s of real frames must not end the 0.5 s
  // override and 0.6 s must.
  engine.StepFrames(4, 0.1f);
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 0);
  engine.StepFrames(2, 0.1f);
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 10);
}

TEST_F(LimiterTest, NewerTemporaryOverrideReplacesThePendingFallBack) {
  limiter->TemporarilyOverrideMaxVelocity(3, 0.5f);
  engine.StepFrames(3, 0.1f);
  // This starts at 0.3 s and so runs until 0.8 s: at 0.6 s the limit is still 4, at 0.9 s it is
  // back to 10.
  limiter->TemporarilyOverrideMaxVelocity(4, 0.5f);
  engine.StepFrames(3, 0.1f);  // the first one's time has passed
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 4);
  engine.StepFrames(3, 0.1f);
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 10);
}

TEST_F(LimiterTest, PermanentOverrideHoldsOnlyUntilAPendingFallBack) {
  limiter->TemporarilyOverrideMaxVelocity(3, 0.3f);
  // The permanent limit does not cancel the running timer, which still resets the limit to 10
  // after 0.3 s.
  limiter->OverrideMaxVelocity(50);
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 50);
  engine.StepFrames(4, 0.1f);
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 10);

  limiter->OverrideMaxVelocity(50);
  limiter->maxVelocity = 70;  // read once, at creation
  limiter->RestoreInitialLimit();
  EXPECT_EQ(limiter->CurrentMaxVelocity(), 10);
}

}  // namespace
