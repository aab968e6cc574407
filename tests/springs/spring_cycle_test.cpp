// The launch cycle of a runner on a spring, through real bodies and the engine's frame loop.

#include <gtest/gtest.h>

#include "spring_fixture.h"

namespace {

constexpr engine::Vector3 kSpringAt{0, 1.2f, 5};  // the root sits 1.2 above the floor

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SpringCycle : public SpringTest {
 protected:
  // A runner that has lived a few frames (its starting parent recorded), then stepped into the
  // spring's volume and locked there in the next physics step.
  RunnerSpringHandler& LockedRunner(SpringBehaviour& s, engine::Vector3 at = kSpringAt) {
    RunnerSpringHandler& h = MakeRunner({0, 0, 0});
    Frames(3);
    PlaceIn(h, at);
    engine.Step(kStep);
    EXPECT_EQ(s.LockedRunner(), &h);
    return h;
  }
};

TEST_F(SpringCycle, LockStopsTheRunnerClampsItsYawAndParentsItUnderThePad) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& h = MakeRunner({0, 0, 0});
  int entered = 0;
  engine::Object* enteredObject = nullptr;
  s.onRunnerEnter.Add([&] { ++entered; });
  s.onRunnerEnterObject.Add([&](engine::Object* o) { enteredObject = o; });
  Frames(3);
  PlaceIn(h, kSpringAt);
  h.transform().SetRotation(engine::AngleAxis(60, engine::Vector3Up));
  EXPECT_TRUE(s.IsAvailable());
  engine.Step(kStep);

  EXPECT_FALSE(s.IsAvailable());
  EXPECT_EQ(s.LockedRunner(), &h);
  EXPECT_EQ(h.Spring(), &s);
  EXPECT_TRUE(h.IsLockedInSpring());
  EXPECT_FALSE(Behaviour(h).enabled());
  EXPECT_TRUE(Body(h).IsKinematic());
  EXPECT_NEAR(Yaw(h.transform()), 45, 1e-3f);
  EXPECT_EQ(h.transform().Parent(), &s.padTransform->transform());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(enteredObject, &h.gameObject());
}

TEST_F(SpringCycle, SnapsOntoTheSpringInATenthOfASecondOfUnscaledTime) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& h = LockedRunner(s);
  // The game is frozen: only unscaled time runs.
  engine.SetTimeScale(0);
  EXPECT_FALSE(Line(h).enabled());
  Frames(3);  // the move starts in the frame after the lock: 0.04 s of 0.1
  EXPECT_GT(engine::Distance(h.transform().Position(), kSpringAt), 0.01f);
  EXPECT_FALSE(Line(h).enabled());
  Frames(3);
  ExpectNear(h.transform().Position(), kSpringAt, 1e-4f);
  // The player's runner would show its arc now; this one may not (isTrajectoryVisible off).
  Arc(h).isTrajectoryVisible = true;
  Arc(h).ShowTrajectory();
  EXPECT_TRUE(Line(h).enabled());
}

TEST_F(SpringCycle, FullCycleThrowsAtTheApexResetsAndFreesTheSpring) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt, &endingSprings);
  RunnerSpringHandler& h = LockedRunner(s);
  int released = 0, springReleased = 0, landed = 0;
  h.onSpringReleased.Add([&] { ++released; });
  s.onSpringRelease.Add([&] { ++springReleased; });
  h.onLandedAfterJump.Add([&] { ++landed; });
  Frames(10);  // the lock-on move is over
  const engine::Quaternion aimed = h.transform().Rotation();

  h.ActivateSpring();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(springReleased, 1);
  EXPECT_TRUE(Fired(h, "charge"));
  EXPECT_TRUE(PadAnimator(s).IsTriggerSet("Shoot"));

  // The shoot motion throws the runner at its apex, 0.15 s later.
  const int framesToThrow = StepUntil([&] { return !Body(h).IsKinematic(); });
  EXPECT_NEAR(framesToThrow * kStep, kApexSeconds, kStep + 1e-4f);
  ExpectNear(Body(h).Velocity(), engine::Rotate(aimed, engine::Vector3(0, 5, 8.660254f)) * 0.9f, 1e-3f);
  EXPECT_EQ(h.transform().Parent(), nullptr);
  EXPECT_TRUE(Fired(h, "jump"));
  EXPECT_FALSE(s.IsAvailable());

  // The reset starts resetDelay (1 s) after the throw; the spring stays held meanwhile.
  Frames(48);
  EXPECT_TRUE(InState(s, "shoot"));
  Frames(4);
  EXPECT_TRUE(InState(s, "reset"));
  EXPECT_FALSE(s.IsAvailable());
  EXPECT_FALSE(endingSprings.Contains(&s.gameObject()));
  // Free again when the reset motion has ended, and back in the list of ending springs.
  const int framesToFree = StepUntil([&] { return s.IsAvailable(); });
  EXPECT_NEAR(framesToFree * kStep, kResetSeconds, 2 * kStep + 1e-4f);
  EXPECT_TRUE(endingSprings.Contains(&s.gameObject()));
  EXPECT_EQ(endingSprings.Count(), 1);

  // Landed on the floor beyond: running again and no longer holding the spring.
  StepUntil([&] { return Behaviour(h).enabled(); });
  EXPECT_TRUE(Behaviour(h).enabled());
  EXPECT_EQ(landed, 1);
  EXPECT_TRUE(Fired(h, "land"));
  EXPECT_TRUE(Fired(h, "run"));
  EXPECT_EQ(h.Spring(), nullptr);
  EXPECT_GT(h.transform().Position().z, kSpringAt.z + 3);
}

TEST_F(SpringCycle, SpeedTenLeavesAtNineUnitsPerSecond) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& h = LockedRunner(s);
  Frames(10);
  h.ActivateSpring();
  StepUntil([&] { return !Body(h).IsKinematic(); });
  EXPECT_NEAR(engine::Magnitude(Body(h).Velocity()), 9, 1e-3f);
}

TEST_F(SpringCycle, TwoRunnersEnteringInOneStepOnlyTheFirstIsLocked) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& first = MakeRunner({0, 0, 0});
  RunnerSpringHandler& second = MakeRunner({3, 0, 0});
  Frames(3);
  PlaceIn(first, kSpringAt, -0.5f);
  PlaceIn(second, kSpringAt, 0.5f);
  engine.Step(kStep);
  EXPECT_EQ(s.LockedRunner(), &first);
  EXPECT_EQ(first.Spring(), &s);
  EXPECT_EQ(second.Spring(), nullptr);
  EXPECT_FALSE(second.IsLockedInSpring());
  EXPECT_TRUE(Behaviour(second).enabled());
  EXPECT_FALSE(Body(second).IsKinematic());
}

TEST_F(SpringCycle, ARunnerWhereTwoVolumesOverlapIsHeldByOneAndBothGetFree) {
  Floor();
  SpringBehaviour& left = MakeSpring(kSpringAt - engine::Vector3(1, 0, 0));
  SpringBehaviour& right = MakeSpring(kSpringAt + engine::Vector3(1, 0, 0));
  RunnerSpringHandler& h = LockedRunner(left, kSpringAt);
  Frames(10);  // the runner stays inside the right pad's volume all along
  EXPECT_EQ(h.Spring(), &left);
  EXPECT_TRUE(right.IsAvailable());
  EXPECT_EQ(right.LockedRunner(), nullptr);
  h.ActivateSpring();
  StepUntil([&] { return left.IsAvailable(); });
  EXPECT_TRUE(left.IsAvailable());
  EXPECT_TRUE(right.IsAvailable());
}

TEST_F(SpringCycle, RunnerStandingInAHeldSpringLocksOnTheFirstStepAfterTheReset) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& first = LockedRunner(s);
  RunnerSpringHandler& waiting = MakeRunner({3, 0, 0});
  Frames(10);
  PlaceIn(waiting, kSpringAt, 0.8f);
  Frames(2);
  EXPECT_EQ(waiting.Spring(), nullptr);
  first.ActivateSpring();
  StepUntil([&] { return s.IsAvailable(); });
  ASSERT_TRUE(s.IsAvailable());
  EXPECT_EQ(waiting.Spring(), nullptr);
  engine.Step(kStep);
  EXPECT_EQ(s.LockedRunner(), &waiting);
  EXPECT_EQ(waiting.Spring(), &s);
  EXPECT_TRUE(Body(waiting).IsKinematic());
}

// Once a rival stood on the centre of a held pad (pushed there by the field) when the pad came
// free, and the pad took another runner at the edge of its volume: snapped onto the centre,
// that runner overlapped the one standing there, and the solver flung it off the track for
// good. A free pad takes the runner nearest its centre.
TEST_F(SpringCycle, AFreedSpringTakesTheRunnerOnItsCentreNotOneAtTheEdge) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& first = LockedRunner(s);
  RunnerSpringHandler& atEdge = MakeRunner({3, 0, 0});  // made first: its stays come first
  RunnerSpringHandler& onCentre = MakeRunner({-3, 0, 0});
  Frames(10);
  PlaceIn(atEdge, kSpringAt, 0.8f);
  first.ActivateSpring();
  StepUntil([&] { return !Body(first).IsKinematic(); });
  Frames(10);  // the thrown runner is clear of the pad
  PlaceIn(onCentre, kSpringAt, 0.1f);
  StepUntil([&] { return s.IsAvailable(); });
  ASSERT_TRUE(s.IsAvailable());
  float fastest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Step(kStep);
    for (RunnerSpringHandler* h : {&atEdge, &onCentre}) {
      if (!Body(*h).IsKinematic()) fastest = std::max(fastest, engine::Magnitude(Body(*h).Velocity()));
    }
  }
  EXPECT_EQ(s.LockedRunner(), &onCentre);
  EXPECT_EQ(atEdge.Spring(), nullptr);
  EXPECT_LT(fastest, 2.0f) << "a runner was pushed off";
  EXPECT_GT(atEdge.transform().Position().y, 0.5f);
  EXPECT_LT(std::abs(atEdge.transform().Position().x - (kSpringAt.x + 0.8f)), 0.5f);
}

TEST_F(SpringCycle, ReleaseWithinTheLockOnMoveLaunchesFromWhereItStoppedWithThePreviousValues) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt, nullptr, /*ending=*/true);
  RunnerSpringHandler& h = LockedRunner(s);
  Arc(h).isTrajectoryVisible = true;
  Frames(2);  // one frame of the 0.1 s move
  h.ActivateSpring();
  const engine::Vector3 stopped = h.transform().Position();
  EXPECT_GT(engine::Distance(stopped, kSpringAt), 0.01f);
  Frames(5);
  EXPECT_FALSE(Line(h).enabled());
  EXPECT_FLOAT_EQ(Arc(h).speed, 10);
  EXPECT_FLOAT_EQ(Arc(h).angle, 30);
  StepUntil([&] { return !Body(h).IsKinematic(); });
  ExpectNear(Body(h).Velocity(), engine::Vector3(0, 5, 8.660254f) * 0.9f, 1e-3f);
  EXPECT_FALSE(Line(h).enabled());
}

TEST_F(SpringCycle, EndingSpringLaunchUsesAndKeepsTheEndingValues) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt, nullptr, /*ending=*/true);
  RunnerSpringHandler& h = LockedRunner(s);
  Frames(10);
  EXPECT_FLOAT_EQ(Arc(h).speed, 5);
  EXPECT_FLOAT_EQ(Arc(h).angle, 65);
  h.ActivateSpring();
  StepUntil([&] { return !Body(h).IsKinematic(); });
  ExpectNear(Body(h).Velocity(), engine::Vector3(0, 4.531539f, 2.113091f) * 0.9f, 1e-3f);
  StepUntil([&] { return Behaviour(h).enabled(); });
  EXPECT_FLOAT_EQ(Arc(h).speed, 5);
  EXPECT_FLOAT_EQ(Arc(h).angle, 65);
}

TEST_F(SpringCycle, LandingStraightOnAFreeSpringLocksAtOnceAndStaysDisabled) {
  Floor();
  SpringBehaviour& first = MakeSpring(kSpringAt);
  // Low enough that a runner resting on it reaches the floor with its ground rays.
  const engine::Vector3 secondAt{0, 1.05f, 15};
  SpringBehaviour& second = MakeSpring(secondAt);
  RunnerSpringHandler& h = LockedRunner(first);
  Frames(10);
  h.ActivateSpring();
  StepUntil([&] { return !Body(h).IsKinematic(); });
  Frames(2);
  // Drop it from the air onto the second spring.
  h.transform().SetPosition({0, 2.5f, secondAt.z});
  Body(h).SetVelocity({0, 0, 0});
  StepUntil([&] { return second.LockedRunner() != nullptr; }, 100);
  EXPECT_EQ(second.LockedRunner(), &h);
  EXPECT_EQ(h.Spring(), &second);
  // The first flight's routine sees ground, lands, and leaves the runner to the new spring.
  Frames(60);
  EXPECT_TRUE(Fired(h, "land"));
  EXPECT_FALSE(Behaviour(h).enabled());
  EXPECT_EQ(h.Spring(), &second);
  EXPECT_TRUE(Body(h).IsKinematic());
}

// The spring it landed in is held by another runner, so it never takes this
// one; a runner that then slides or is pushed out of the volume runs on.
TEST_F(SpringCycle, LandingInATakenSpringsVolumeWaitsThereAndRunsOnOnceOutOfIt) {
  Floor();
  SpringBehaviour& first = MakeSpring(kSpringAt);
  const engine::Vector3 secondAt{0, 1.05f, 15};
  SpringBehaviour& second = MakeSpring(secondAt);
  RunnerSpringHandler& holder = LockedRunner(second, secondAt);
  RunnerSpringHandler& h = LockedRunner(first);
  Frames(10);
  h.ActivateSpring();
  StepUntil([&] { return !Body(h).IsKinematic(); });
  Frames(2);
  h.transform().SetPosition({0.8f, 2.5f, secondAt.z});
  Body(h).SetVelocity({0, 0, 0});
  StepUntil([&] { return Fired(h, "land"); }, 200);
  Frames(40);  // the landing's pause is over
  EXPECT_EQ(second.LockedRunner(), &holder);
  EXPECT_TRUE(h.IsOnSpring());
  EXPECT_FALSE(Behaviour(h).enabled()) << "standing in a spring's volume, it waits for that spring";
  h.transform().SetPosition({3.5f, 1, secondAt.z});
  Frames(3);
  EXPECT_FALSE(h.IsOnSpring());
  EXPECT_TRUE(Behaviour(h).enabled());
  EXPECT_EQ(h.Spring(), nullptr);
  EXPECT_FALSE(Body(h).IsKinematic());
}

TEST_F(SpringCycle, DisabledSpringIgnoresItsApexAndKeepsItsRunner) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& h = LockedRunner(s);
  Frames(10);
  h.ActivateSpring();
  s.SetEnabled(false);
  EXPECT_EQ(s.springAnimationCallback->onApexCallback.Count(), 0);
  Frames(100);
  EXPECT_TRUE(Body(h).IsKinematic());
  EXPECT_EQ(s.LockedRunner(), &h);
  EXPECT_TRUE(InState(s, "shoot"));
}

TEST_F(SpringCycle, ApexOnAFreeSpringThrowsNothingAndStillResets) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt, &endingSprings);
  Frames(2);
  s.ReleaseSpring();
  Frames(20);
  EXPECT_TRUE(InState(s, "shoot"));
  EXPECT_TRUE(s.IsAvailable());
  Frames(60);
  EXPECT_TRUE(InState(s, "reset") || InState(s, "rest"));
  Frames(30);
  EXPECT_TRUE(InState(s, "rest"));
  EXPECT_TRUE(endingSprings.Contains(&s.gameObject()));
}

TEST_F(SpringCycle, ResetSpringFreesASpringWhoseRunnerNeverReleased) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  LockedRunner(s);
  s.ResetSpring();
  StepUntil([&] { return s.IsAvailable(); }, 100);
  EXPECT_TRUE(s.IsAvailable());
}

TEST_F(SpringCycle, ActivateWithoutASpringDoesNothing) {
  RunnerSpringHandler& h = MakeRunner({0, 0, 0});
  int released = 0;
  h.onSpringReleased.Add([&] { ++released; });
  Frames(2);
  h.ActivateSpring();
  EXPECT_EQ(released, 0);
  EXPECT_FALSE(Fired(h, "charge"));
}

TEST_F(SpringCycle, TriggerStayOutsideASpringClearsTheFlagAndExitClearsIt) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  RunnerSpringHandler& h = LockedRunner(s);
  engine.Step(kStep);
  EXPECT_TRUE(h.IsOnSpring());
  // Thrown and flown out of the volume: the exit clears the flag.
  h.ActivateSpring();
  StepUntil([&] { return !h.IsOnSpring(); }, 200);
  EXPECT_FALSE(h.IsOnSpring());
  EXPECT_FALSE(Body(h).IsKinematic());
}

TEST_F(SpringCycle, ColliderWithoutAHandlerIsIgnored) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  engine::Template box("crate", [](engine::GameObject& root) {
    root.transform().SetPosition(kSpringAt);
    root.AddComponent<engine::Rigidbody>().useGravity = false;
    root.AddComponent<engine::BoxCollider>();
  });
  engine.GetScene().Instantiate(box);
  Frames(3);
  EXPECT_TRUE(s.IsAvailable());
}

}  // namespace
