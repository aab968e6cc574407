// Rival spring jumps: the agent stopped on a lock, the absolute seeded yaw, the release 0.75 s
// later, the agent moving again after the landing, and ignoreSpring, on real bodies and pads.

#include "springs/enemy_spring_handler.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "rival_fixture.h"

namespace {

constexpr engine::Vector3 kSpringFloor{0, 0, 5};

class RivalJumps : public RivalSpringTest {
 protected:
  // A rival that has lived a few frames, stepped into the spring's volume facing `heading`
  // degrees, with the engine's random source seeded just before the locking step.
  EnemySpringHandler& LockedRival(SpringBehaviour& s, float heading = 0, uint64_t seed = 5) {
    EnemySpringHandler& h = MakeRival({0, 0, 0});
    Frames(3);
    PlaceIn(h, s.transform().Position());
    h.transform().SetRotation(engine::AngleAxis(heading, engine::Vector3Up));
    engine.GetRandom().Seed(seed);
    engine.Step(kStep);
    EXPECT_EQ(s.LockedRunner(), &h);
    return h;
  }
};

TEST_F(RivalJumps, LockStopsTheAgentAndClearsTheRunCycle) {
  Floor();
  SpringBehaviour& s = Spring(kSpringFloor);
  EnemySpringHandler& h = MakeRival({0, 0, 0});
  Animation(h).IsInRunCycle = true;
  ASSERT_TRUE(Agent(h).CanMove());
  Frames(3);
  PlaceIn(h, s.transform().Position());
  engine.Step(kStep);
  ASSERT_EQ(h.Spring(), &s);
  EXPECT_FALSE(Agent(h).CanMove());
  EXPECT_FALSE(Animation(h).IsInRunCycle);
  EXPECT_TRUE(Body(h).IsKinematic());
  EXPECT_FALSE(Behaviour(h).enabled());
}

TEST_F(RivalJumps, TheYawIsTheSeededDrawAboutWorldUpWhateverTheHeading) {
  Floor();
  struct Row {
    float maxJumpAngle;
    float heading;
    uint64_t seed;
  };
  const Row rows[] = {{30, 90, 1}, {30, -120, 2}, {45, 0, 3}, {10, 170, 4}, {0, 80, 5}, {0, -60, 6}};
  for (int i = 0; i < 6; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(i);
    SpringBehaviour& s = Spring({10.0f * static_cast<float>(i), 0, 5});
    s.MaxJumpAngle = row.maxJumpAngle;
    EnemySpringHandler& h = LockedRival(s, row.heading, row.seed);
    const float expected = engine::Random(row.seed).Range(-row.maxJumpAngle, row.maxJumpAngle);
    EXPECT_NEAR(Yaw(h.transform()), expected, 1e-3f);
    EXPECT_LE(std::abs(Yaw(h.transform())), row.maxJumpAngle + 1e-3f);
    // A pure turn about the world up axis: no tilt.
    EXPECT_NEAR(h.transform().Up().y, 1, 1e-5f);
  }
}

TEST_F(RivalJumps, ReleasesThreeQuartersOfASecondAfterTheLockAndLaunchesAlongTheYaw) {
  Floor();
  SpringBehaviour& s = Spring(kSpringFloor);
  s.MaxJumpAngle = 20;
  int released = 0;
  EnemySpringHandler& h = LockedRival(s, 0, 11);
  h.onSpringReleased.Add([&] { ++released; });
  const double lockedAt = Now();
  const engine::Quaternion aimed = h.transform().Rotation();
  StepUntil([&] { return released > 0; });
  ASSERT_EQ(released, 1);
  EXPECT_GE(Now() - lockedAt, 0.75 - 1e-4);
  EXPECT_LE(Now() - lockedAt, 0.75 + 2 * kStep + 1e-4);
  EXPECT_TRUE(PadAnimator(s).IsTriggerSet("Shoot") || InState(s, "shoot"));
  EXPECT_FALSE(Agent(h).CanMove());

  StepUntil([&] { return !Body(h).IsKinematic(); });
  const engine::Vector3 v = Body(h).Velocity();
  EXPECT_NEAR(std::atan2(v.x, v.z) * engine::kRad2Deg, Yaw(h.transform()), 1e-2f);
  EXPECT_TRUE(h.transform().Rotation() == aimed);
}

TEST_F(RivalJumps, AfterTheLandingPauseTheAgentMovesAndTheRunCycleIsBack) {
  Floor();
  SpringBehaviour& s = Spring(kSpringFloor);
  s.MaxJumpAngle = 0;
  EnemySpringHandler& h = LockedRival(s);
  int landed = 0;
  h.onLandedAfterJump.Add([&] { ++landed; });
  // Stopped through the aim, the flight and the landing pause.
  bool movedEarly = false;
  StepUntil([&] {
    if (landed == 0) movedEarly |= Agent(h).CanMove();
    return landed > 0;
  });
  ASSERT_EQ(landed, 1);
  EXPECT_FALSE(movedEarly);
  const double landedAt = Now();
  StepUntil([&] { return Agent(h).CanMove(); });
  EXPECT_TRUE(Agent(h).CanMove());
  EXPECT_NEAR(Now() - landedAt, 0.5, 2 * kStep + 1e-4);
  EXPECT_TRUE(Animation(h).IsInRunCycle);
  EXPECT_TRUE(Behaviour(h).enabled());
  EXPECT_EQ(h.Spring(), nullptr);
  EXPECT_GT(h.transform().Position().z, kSpringFloor.z + 3);
}

TEST_F(RivalJumps, IgnoreSpringDeclinesTheLockButTheSpringIsHeld) {
  Floor();
  engine::SharedBool ignore{"ignore springs", true};
  SpringBehaviour& s = Spring(kSpringFloor);
  EnemySpringHandler& h = MakeRival({0, 0, 0});
  h.ignoreSpring = &ignore;
  Frames(3);
  PlaceIn(h, s.transform().Position());
  engine.Step(kStep);
  EXPECT_EQ(s.LockedRunner(), &h);
  EXPECT_FALSE(s.IsAvailable());
  EXPECT_EQ(h.Spring(), nullptr);
  EXPECT_FALSE(h.IsLockedInSpring());
  EXPECT_FALSE(Body(h).IsKinematic());
  EXPECT_TRUE(Behaviour(h).enabled());
  EXPECT_TRUE(Agent(h).CanMove());

  // Another runner finds the spring taken.
  RunnerSpringHandler& other = MakeRunner({5, 0, 0});
  Frames(3);
  PlaceIn(other, s.transform().Position(), 0.6f);
  Frames(2);
  EXPECT_EQ(other.Spring(), nullptr);
  EXPECT_EQ(s.LockedRunner(), &h);
}

TEST_F(RivalJumps, ARivalLandingOnAFreeSpringStaysStoppedAndJumpsAgain) {
  Floor();
  SpringBehaviour& first = Spring(kSpringFloor);
  first.MaxJumpAngle = 0;
  // Where the straight launch comes down; a deep volume so the descent surely enters it.
  SpringBehaviour& second = Spring({0, 0, 13});
  second.MaxJumpAngle = 0;
  second.gameObject().GetComponent<engine::BoxCollider>()->size = {2, 2, 5};
  engine::SyncTransforms(engine);
  int released = 0;
  EnemySpringHandler& h = LockedRival(first);
  h.onSpringReleased.Add([&] { ++released; });

  StepUntil([&] { return second.LockedRunner() != nullptr; });
  ASSERT_EQ(second.LockedRunner(), &h);
  ASSERT_EQ(h.Spring(), &second);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(Agent(h).CanMove());
  const double secondLockAt = Now();

  // The first flight's routine ends on the spring: the agent stays stopped until the second
  // release and the second flight's landing.
  bool movedEarly = false;
  StepUntil([&] {
    movedEarly |= Agent(h).CanMove();
    return released == 2;
  });
  ASSERT_EQ(released, 2);
  EXPECT_FALSE(movedEarly);
  EXPECT_NEAR(Now() - secondLockAt, 0.75, 2 * kStep + 1e-4);
  StepUntil([&] { return Agent(h).CanMove(); }, 400);
  EXPECT_TRUE(Agent(h).CanMove());
  EXPECT_TRUE(Animation(h).IsInRunCycle);
  EXPECT_GT(h.transform().Position().z, 16);
}

TEST_F(RivalJumps, ARivalLandingInAHeldSpringStaysStoppedUntilThatSpringTakesIt) {
  Floor();
  SpringBehaviour& first = Spring(kSpringFloor);
  first.MaxJumpAngle = 0;
  // Held by another runner while the rival comes down in its long volume (z 11 to 19).
  SpringBehaviour& second = Spring({0, 0, 15});
  second.MaxJumpAngle = 0;
  second.gameObject().GetComponent<engine::BoxCollider>()->size = {2, 2, 8};
  engine::SyncTransforms(engine);
  RunnerSpringHandler& holder = Hold(second);
  int landed = 0;
  EnemySpringHandler& h = LockedRival(first);
  h.onLandedAfterJump.Add([&] { ++landed; });
  StepUntil([&] { return landed > 0; });
  ASSERT_EQ(landed, 1);
  ASSERT_TRUE(h.IsOnSpring());
  // Well past the landing pause: standing in a spring's volume, so not running again.
  Frames(40);
  EXPECT_FALSE(Agent(h).CanMove());
  EXPECT_FALSE(Animation(h).IsInRunCycle);
  EXPECT_FALSE(Behaviour(h).enabled());

  // The holder leaves and the spring is freed: it takes the waiting rival, which aims and
  // releases again.
  holder.transform().SetParent(nullptr, true);
  holder.transform().SetPosition({40, 1, 0});
  engine::SyncTransforms(engine);
  int released = 0;
  h.onSpringReleased.Add([&] { ++released; });
  second.ResetSpring();
  StepUntil([&] { return second.LockedRunner() == &h; });
  ASSERT_EQ(second.LockedRunner(), &h);
  EXPECT_EQ(h.Spring(), &second);
  EXPECT_FALSE(Agent(h).CanMove());
  StepUntil([&] { return released > 0; });
  EXPECT_EQ(released, 1);
}

}  // namespace
