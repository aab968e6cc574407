/*
 * Runs tweens on real scene objects in an engine stepped by hand and checks the values written,
 * the completion counts and what the handles report. A typical case creates objects, starts tweens
 * on the shared runner, advances a fixed number of frames of a fixed length and compares the
 * result with a value worked out from the elapsed time. The groups go from plain timing through
 * what each factory writes, rotations, killing and restarting, and vanished targets to game code
 * that changes tweens from inside the runner's own calls. Frames of 0.25 s are used widely because
 * that number is exact in binary, so sums of them hit a duration or delay exactly and EXPECT_EQ
 * can be used on end values.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/tween/tween_fixture.h"

namespace engine::testing {
namespace {

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
// Values that must land exactly are compared with EXPECT_EQ on the whole vector instead.
void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// ---------------------------------------------------------------------------------------------
// Timing

class TweenTimingTest : public TweenTest {};

TEST_F(TweenTimingTest, LinearMoveLandsExactlyOnItsEndWhenItsTimeIsUp) {
  GameObject& box = Create("box");
  box.transform().SetPosition({1, 2, 3});
  int completions = 0;
  // A quarter of the way per frame changes x by +1 and z by -1 while y stays: (2, 2, 2), (3, 2,
  // 1), (4, 2, 0), (5, 2, -1).
  Tween move =
      tweens.Move(box.transform(), {5, 2, -1}, 1.0f).SetEase(Ease::Linear).OnComplete(Count(completions));

  Frames(1, 0.25f);
  ExpectVectorNear(box.transform().Position(), {2, 2, 2});
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position(), Vector3(3, 2, 1));
  Frames(1, 0.25f);
  EXPECT_TRUE(move.IsPlaying());
  EXPECT_EQ(completions, 0);

  // The fourth frame brings the elapsed time to exactly 1 s. The end value must be hit without
  // rounding error, the callback must run in this same frame, and the tween must leave the runner,
  // which is why the handle is dead and the count is zero.
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position(), Vector3(5, 2, -1));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_FALSE(move.IsAlive());
  EXPECT_EQ(tweens.Count(), 0);

  // Gone for good: it neither calls back again nor keeps writing.
  box.transform().SetPosition({9, 9, 9});
  Frames(3, 0.25f);
  EXPECT_EQ(box.transform().Position(), Vector3(9, 9, 9));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, NewTweensEaseOutQuadratically) {
  GameObject& box = Create("box");
  // No ease is set, so the default shows: 1 - (1 - 0.5)² = 0.75 of 8 is 6, where a linear move
  // would be at 4.
  tweens.MoveX(box.transform(), 8.0f, 1.0f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 6.0f);  // OutQuad(0.5) = 0.75
}

TEST_F(TweenTimingTest, SixtyFramesOfASixtiethCompleteASecondTween) {
  GameObject& box = Create("box");
  int64_t completedIn = 0;
  tweens.MoveX(box.transform(), 1.0f, 1.0f).OnComplete([&] { completedIn = engine.GetTime().frameCount; });
  // 1/60 is not exact in a float, so sixty of them need not sum to exactly 1. The extra frame lets
  // a late completion record 61, which tells an off-by-one apart from a tween that did not
  // complete.
  Frames(61, 1.0f / 60.0f);
  EXPECT_EQ(completedIn, 60);
}

TEST_F(TweenTimingTest, ATweenCreatedMidFrameStartsAdvancingInTheNextFrame) {
  GameObject& box = Create("box");
  Tween move;
  // The handle is declared outside and captured by reference, because the tween is made inside the
  // component's update while the frame is already under way.
  box.AddComponent<OnFirstUpdate>(
      [&] { move = tweens.MoveX(box.transform(), 4.0f, 1.0f).SetEase(Ease::Linear); });

  Frames(1, 0.25f);  // created in this frame's Update, before the tween phase
  EXPECT_TRUE(move.IsPlaying());
  // The creating frame's 0.25 s must not count. If it did, x would be 1 here and 2 after the next
  // frame.
  EXPECT_EQ(box.transform().Position().x, 0.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 1.0f);
}

TEST_F(TweenTimingTest, ZeroDurationCompletesInItsFirstUpdateEvenWithTimeStopped) {
  GameObject& box = Create("box");
  // With a time scale of zero the scaled frame time is zero, so the tween has to complete because
  // elapsed 0 already meets duration 0, not because time has passed.
  engine.SetTimeScale(0.0f);
  int completions = 0;
  tweens.Move(box.transform(), {1, 2, 3}, 0.0f).OnComplete(Count(completions));
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position(), Vector3(1, 2, 3));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, TimeScaleZeroFreezesScaledTweensWhileUnscaledOnesRun) {
  GameObject& box = Create("box");
  int scaledCalls = 0, unscaledCalls = 0;
  tweens.MoveX(box.transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
  tweens.MoveY(box.transform(), 4.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  // The delayed calls follow the same two clocks as the moves: without the flag they wait for
  // scaled time, with it for unscaled time.
  DelayedCall(engine, 0.5f, Count(scaledCalls));
  DelayedCall(engine, 0.5f, Count(unscaledCalls), /*unscaled=*/true);

  engine.SetTimeScale(0.0f);
  // Two frames give 0 s scaled and 0.5 s unscaled: x has not moved, y is halfway to 4, and just
  // the unscaled call has reached its 0.5 s.
  Frames(2, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 0.0f);
  EXPECT_FLOAT_EQ(box.transform().Position().y, 2.0f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 1);

  // At half speed the scaled ones move half as far per frame; the unscaled ones do not care.
  engine.SetTimeScale(0.5f);
  // These frames add 0.25 s scaled and 0.5 s unscaled. So x is a quarter of the way to 4, y has
  // arrived, and the scaled call is still 0.25 s short; the next two frames bring it to 0.5 s.
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 1.0f);
  EXPECT_FLOAT_EQ(box.transform().Position().y, 4.0f);
  EXPECT_EQ(scaledCalls, 0);
  Frames(2, 0.25f);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(unscaledCalls, 1);
}

TEST_F(TweenTimingTest, DelayPassesUntouchedAndTheStartValueIsReadWhenItEnds) {
  GameObject& box = Create("box");
  int completions = 0;
  tweens.MoveX(box.transform(), 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnComplete(Count(completions));

  Frames(1, 0.25f);
  box.transform().SetPosition({2, 0, 0});  // game code moves it while the tween waits
  // The delay is used up exactly here with nothing left over for the move, so x still shows what
  // game code set.
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 2.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 4.0f);  // from 2, a quarter of the way to 10
  // At 1.25 s in total the move itself has run 0.75 s, so it must not have completed. One more
  // frame makes 0.5 s of delay plus 1 s of move.
  Frames(2, 0.25f);
  EXPECT_EQ(completions, 0);
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, TimePastTheDelayCountsTowardsTheTween) {
  GameObject& box = Create("box");
  tweens.MoveX(box.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
  Frames(2, 0.25f);  // 0.5 s: 0.2 s into the move
  // Compared with a tolerance because 0.3 has no exact float value, so the leftover 0.2 s is
  // slightly off too. Dropping the leftover would give 0 here.
  EXPECT_NEAR(box.transform().Position().x, 2.0f, 1e-5f);
}

TEST_F(TweenTimingTest, PausedTweensKeepTheirTimeUntilPlayed) {
  GameObject& box = Create("box");
  int completions = 0;
  Tween move = tweens.MoveX(box.transform(), 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count(completions));
  Frames(1, 0.25f);
  // Paused is not dead: the tween stops playing but stays alive, and the handle can resume it. The
  // three frames that follow must add nothing to its 0.25 s, so after Play two frames lead to 0.75
  // s and x = 3.
  move.Pause();
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_TRUE(move.IsAlive());
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 1.0f);
  move.Play();
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 3.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(completions, 1);
}

// ---------------------------------------------------------------------------------------------
// What each factory moves

class TweenTargetsTest : public TweenTest {};

TEST_F(TweenTargetsTest, WorldAndLocalMovesUnderAnOffsetParent) {
  GameObject& parent = Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& world = Create("world", &parent);
  GameObject& local = Create("local", &parent);
  // Both children get the same numbers under a parent at x = 10. The world move has to end at (1,
  // 2, 3) in spite of the parent, while the local one ends at 10 + 1 = 11 in world x.
  tweens.Move(world.transform(), {1, 2, 3}, 0.5f);
  tweens.MoveLocal(local.transform(), {1, 2, 3}, 0.5f);
  Frames(2, 0.25f);
  ExpectVectorNear(world.transform().Position(), {1, 2, 3});
  ExpectVectorNear(local.transform().LocalPosition(), {1, 2, 3});
  ExpectVectorNear(local.transform().Position(), {11, 2, 3});
}

TEST_F(TweenTargetsTest, OneAxisMovesLeaveTheOtherAxesToOtherTweens) {
  GameObject& box = Create("box");
  box.transform().SetPosition({0, 0, 7});
  GameObject& parent = Create("parent");
  parent.transform().SetPosition({0, 5, 0});
  GameObject& child = Create("child", &parent);
  // Two tweens drive the same transform at once. Each may write just its own axis: if either wrote
  // a whole position kept from its start, it would undo the other's progress or the z of 7.
  tweens.MoveX(box.transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
  tweens.MoveY(box.transform(), 8.0f, 1.0f).SetEase(Ease::Linear);
  tweens.MoveLocalZ(child.transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  ExpectVectorNear(box.transform().Position(), {2, 4, 7});
  // The local z is halfway to 2, and the parent's y of 5 shows through in the world position.
  ExpectVectorNear(child.transform().Position(), {0, 5, 1});
}

TEST_F(TweenTargetsTest, ScaleAndFadeReachTheirEnds) {
  GameObject& box = Create("box");
  auto& probe = box.AddComponent<FadeProbe>();
  // The single number is a uniform scale for the three axes, so halfway from 1 to 3 is 2 on each.
  // The fade goes from 1 to 0 and is at 0.5 at the same moment.
  tweens.Scale(box.transform(), 3.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Fade(probe, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  ExpectVectorNear(box.transform().LocalScale(), {2, 2, 2});
  EXPECT_FLOAT_EQ(probe.alpha, 0.5f);
  Frames(2, 0.25f);
  EXPECT_EQ(box.transform().LocalScale(), Vector3(3, 3, 3));
  EXPECT_EQ(probe.alpha, 0.0f);
}

TEST_F(TweenTargetsTest, FloatTweensReadTheirStartWhenTheyStartOrTakeAGivenOne) {
  float read = 1.0f, given = 100.0f;
  tweens.To([&] { return read; }, [&](float v) { read = v; }, 5.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.25f);
  tweens
      .FromTo(
          0.0f, 4.0f, [&](float v) { given = v; }, 1.0f)
      .SetEase(Ease::Linear);
  read = 3.0f;  // changed between creation and start: the tween goes from here
  Frames(3, 0.25f);
  // After 0.75 s the delayed tween has run 0.5 s and is halfway from 3 to 5. The other one ignores
  // the 100 its variable held, starts from the given 0, and is three quarters of the way to 4.
  EXPECT_FLOAT_EQ(read, 4.0f);
  EXPECT_FLOAT_EQ(given, 3.0f);
}

TEST_F(TweenTargetsTest, SnappingRoundsEveryValueWritten) {
  float snapped = 0.0f, smooth = 0.0f;
  tweens
      .FromTo(
          0.0f, 7.0f, [&](float v) { snapped = v; }, 1.0f)
      .SetEase(Ease::Linear)
      .SetSnapping();
  tweens
      .FromTo(
          0.0f, 7.0f, [&](float v) { smooth = v; }, 1.0f)
      .SetEase(Ease::Linear);
  const float expected[] = {1, 3, 4, 6, 7};  // 1.4, 2.8, 4.2, 5.6, 7 rounded
  for (float e : expected) {
    Frames(1, 0.2f);
    EXPECT_EQ(snapped, e);
  }
  EXPECT_EQ(smooth, 7.0f);

  GameObject& box = Create("box");
  // Snapping applies to each axis and to negative values: a fifth of the way is (1.4, -1.4, 0.08),
  // written as (1, -1, 0).
  tweens.Move(box.transform(), {7, -7, 0.4f}, 1.0f).SetEase(Ease::Linear).SetSnapping();
  Frames(1, 0.2f);
  EXPECT_EQ(box.transform().Position(), Vector3(1, -1, 0));
}

TEST_F(TweenTargetsTest, EmptyFunctionsAreRefused) {
  LogCapture log;
  float value = 0.0f;
  // A tween without a getter or a setter could not run, so creation fails: each call logs one
  // error, returns a handle that is not alive, and leaves nothing in the runner.
  Tween noSetter = tweens.To([&] { return value; }, nullptr, 1.0f, 1.0f);
  Tween noGetter = tweens.To(
      nullptr, [&](float v) { value = v; }, 1.0f, 1.0f);
  EXPECT_FALSE(noSetter.IsAlive());
  EXPECT_FALSE(noGetter.IsAlive());
  EXPECT_EQ(log.Count(LogLevel::Error, "Tweens::To"), 2);
  EXPECT_EQ(tweens.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Rotations

class TweenRotationTest : public TweenTest {};

TEST_F(TweenRotationTest, TurnsTheShortWayWhicheverSignTheTargetHas) {
  // A quaternion and its negation describe the same rotation, but interpolating between components
  // with opposite signs goes the long way round. Both forms are tried so that one of them needs
  // the sign handled, whatever sign the start has.
  const Quaternion to = EulerToQuaternion({0, 10, 0});
  for (Quaternion target : {to, -to}) {  // the same rotation written two ways
    SCOPED_TRACE(::testing::Message() << "target w = " << target.w);
    GameObject& box = Create("box");
    // From 350 to 10 degrees is a 20 degree turn through 0, 2 degrees per frame, so frame 5 is at
    // 0. The long way would pass through 180 and break the 10 degree bound.
    box.transform().SetEulerAngles({0, 350, 0});
    tweens.Rotate(box.transform(), target, 1.0f).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 10; ++frame) {
      Frames(1, 0.1f);
      // The short way from 350 to 10 passes 0 and stays within 10 degrees of it.
      EXPECT_LE(Angle(box.transform().Rotation(), QuaternionIdentity()), 10.0f + 1e-3f) << "frame " << frame;
      if (frame == 5) {
        EXPECT_LT(Angle(box.transform().Rotation(), QuaternionIdentity()), 1e-2f);
      }
    }
    EXPECT_LT(Angle(box.transform().Rotation(), to), 1e-3f);
  }
}

TEST_F(TweenRotationTest, EulerTargetsInWorldAndLocalSpace) {
  GameObject& parent = Create("parent");
  // With the parent turned by 90 degrees, a world target of 30 stays 30 in world space, while a
  // local target of 30 adds up to 120.
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& world = Create("world", &parent);
  GameObject& local = Create("local", &parent);
  tweens.Rotate(world.transform(), Vector3(0, 30, 0), 0.5f);
  tweens.RotateLocal(local.transform(), Vector3(0, 30, 0), 0.5f);
  Frames(2, 0.25f);
  EXPECT_LT(Angle(world.transform().Rotation(), EulerToQuaternion({0, 30, 0})), 1e-2f);
  EXPECT_LT(Angle(local.transform().LocalRotation(), EulerToQuaternion({0, 30, 0})), 1e-2f);
  EXPECT_LT(Angle(local.transform().Rotation(), EulerToQuaternion({0, 120, 0})), 1e-2f);
}

// ---------------------------------------------------------------------------------------------
// Kill and restart

class TweenKillTest : public TweenTest {};

TEST_F(TweenKillTest, KillLeavesTheValueWhereItWasWithoutCallingBack) {
  GameObject& box = Create("box");
  int completions = 0;
  Tween move =
      tweens.MoveX(box.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count(completions));
  Frames(2, 0.25f);
  // A plain Kill at the halfway point leaves x at 5. The four frames after it cover more than the
  // remaining half second, so a tween still running would show up in the value and in the count.
  move.Kill();
  EXPECT_FALSE(move.IsAlive());
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 5.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
  struct Case {
    const char* name;
    // One frame is 0.25 s, still inside the delay, when the move has not started. Four frames are
    // 1 s, half a second into the move.
    int framesBefore;  // of 0.25 s; the tween has a 0.5 s delay
  };
  for (Case c : {Case{"waiting out its delay", 1}, Case{"halfway", 4}}) {
    SCOPED_TRACE(c.name);
    GameObject& box = Create("box");
    int completions = 0;
    Tween move = tweens.MoveX(box.transform(), 10.0f, 1.0f).SetDelay(0.5f).OnComplete(Count(completions));
    Frames(c.framesBefore, 0.25f);
    // The end value and the callback must both come from this call, before another frame runs,
    // even when the tween was still waiting.
    move.Kill(/*complete=*/true);
    EXPECT_EQ(box.transform().Position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    // The handle is dead by now, so a second completing kill must not call back again, nor must
    // the frames after it.
    move.Kill(true);
    Frames(8, 0.25f);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenKillTest, KillTweensOfTakesEveryTweenOfThatTargetAndNoOther) {
  GameObject& a = Create("a");
  GameObject& b = Create("b");
  auto& probe = b.AddComponent<FadeProbe>();
  float value = 0.0f;
  int aCompletions = 0;
  tweens.MoveX(a.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count(aCompletions));
  tweens.Rotate(a.transform(), Vector3(0, 90, 0), 1.0f);
  // A tween of plain functions has no object of its own. SetTarget ties it to one, so that killing
  // by target finds it.
  tweens
      .FromTo(
          0.0f, 1.0f, [&](float v) { value = v; }, 1.0f)
      .SetTarget(a);
  tweens.MoveX(b.transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
  Tween fade = tweens.Fade(probe, 0.0f, 1.0f);

  Frames(2, 0.25f);
  // Asking by transform also finds the tween tied to the object itself: the move, the rotation and
  // the bound float make three.
  EXPECT_EQ(tweens.KillTweensOf(a.transform()), 3);
  // The probe and b's transform sit on the same object, yet just the fade is taken. The move on b
  // goes on and reaches 10 below.
  EXPECT_EQ(tweens.KillTweensOf(probe, /*complete=*/true), 1);
  EXPECT_EQ(probe.alpha, 0.0f);
  EXPECT_FALSE(fade.IsAlive());
  // Kept right after the kill, so that a later write by the killed float tween would show as a
  // difference.
  const float held = value;
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(a.transform().Position().x, 5.0f);
  EXPECT_EQ(value, held);
  EXPECT_EQ(aCompletions, 0);
  EXPECT_EQ(b.transform().Position().x, 10.0f);
  EXPECT_EQ(tweens.KillTweensOf(a), 0);
}

TEST_F(TweenKillTest, KillTweensOfWithCompleteEndsThemAll) {
  GameObject& a = Create("a");
  int completions = 0;
  tweens.Move(a.transform(), {1, 2, 3}, 1.0f).OnComplete(Count(completions));
  tweens.Scale(a.transform(), 2.0f, 1.0f).OnComplete(Count(completions));
  Frames(1, 0.25f);
  // Here the object itself is passed. Both tweens jump to their ends within the call, and each
  // runs its own callback, so the shared counter reads 2 without another frame.
  EXPECT_EQ(tweens.KillTweensOf(a, true), 2);
  EXPECT_EQ(a.transform().Position(), Vector3(1, 2, 3));
  EXPECT_EQ(a.transform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenKillTest, RestartReturnsToTheFirstStartValuesAndReplaysItsDelay) {
  GameObject& box = Create("box");
  int completions = 0;
  Tween move = tweens.MoveX(box.transform(), 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetDelay(0.5f)
                   .OnComplete(Count(completions));
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 5.0f);
  box.transform().SetPosition({7, 0, 0});  // not a start value: those were read the first time

  // Restart writes the recorded start value at once, so x is 0 before any frame runs. Neither the
  // current 5 nor the 7 set by game code becomes the new start.
  move.Restart();
  EXPECT_EQ(box.transform().Position().x, 0.0f);
  Frames(2, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 0.0f);
  // The two frames before this one replayed the 0.5 s delay; this one is a quarter of the way from
  // 0 to 10. Three more finish the run, which is the first to complete, so the count is 1.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 2.5f);
  Frames(3, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(box.transform().Position().x, 10.0f);
}

TEST_F(TweenKillTest, OnlyATweenKeptAfterCompletingCanBeRestarted) {
  GameObject& kept = Create("kept");
  GameObject& removed = Create("removed");
  int keptCompletions = 0, removedCompletions = 0;
  // With auto-kill off, a finished tween stays in the runner as alive, complete and not playing.
  // The second tween keeps the default and is removed on completion.
  Tween k = tweens.MoveX(kept.transform(), 2.0f, 0.5f).SetAutoKill(false).OnComplete(Count(keptCompletions));
  Tween r = tweens.MoveX(removed.transform(), 2.0f, 0.5f).OnComplete(Count(removedCompletions));
  Frames(2, 0.25f);
  EXPECT_TRUE(k.IsAlive());
  EXPECT_TRUE(k.IsComplete());
  EXPECT_FALSE(k.IsPlaying());
  EXPECT_FALSE(r.IsAlive());

  k.Restart();
  // Restarting through a dead handle does nothing: the removed tween's object stays at 2 and its
  // callback count stays at 1, while the kept one runs and calls back a second time.
  r.Restart();
  EXPECT_EQ(kept.transform().Position().x, 0.0f);
  EXPECT_EQ(removed.transform().Position().x, 2.0f);
  EXPECT_TRUE(k.IsPlaying());
  Frames(2, 0.25f);
  EXPECT_EQ(keptCompletions, 2);
  EXPECT_EQ(removedCompletions, 1);
  EXPECT_EQ(kept.transform().Position().x, 2.0f);
  // A tween kept after completion stays until it is killed explicitly; without this the count
  // would be 1.
  k.Kill();
  EXPECT_EQ(tweens.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Targets that go away, and handles that outlive things

class TweenLifetimeTest : public TweenTest {};

TEST_F(TweenLifetimeTest, DestroyedTargetsKillTheirTweensSilently) {
  GameObject& box = Create("box");
  GameObject& owner = Create("owner");
  auto& probe = owner.AddComponent<FadeProbe>();
  int completions = 0, writes = 0;
  // Four ways to depend on a target: a running move, a move still in its delay, a fade on a
  // component, and a float tween tied to an object by SetTarget.
  Tween move = tweens.MoveX(box.transform(), 10.0f, 1.0f).OnComplete(Count(completions));
  Tween waiting = tweens.MoveX(box.transform(), 10.0f, 1.0f).SetDelay(5.0f).OnComplete(Count(completions));
  Tween fade = tweens.Fade(probe, 0.0f, 1.0f).OnComplete(Count(completions));
  Tween value = tweens
                    .FromTo(
                        0, 1, [&](float) { ++writes; }, 1.0f)
                    .SetTarget(owner)
                    .OnComplete(Count(completions));
  Frames(1, 0.25f);
  // Copied while the probe still exists, because it goes away together with its owner. The check
  // at the end shows that the fade really ran before that.
  const int fadeWrites = probe.writes;

  scene().Destroy(box);
  scene().Destroy(owner);
  Frames(1, 0.25f);  // both still exist during this frame and go at its end
  // Taken after the frame in which the objects go, since the float tween may still write during
  // that frame. From here on there must be no more writes.
  const int writesBefore = writes;
  Frames(4, 0.25f);
  for (const Tween& t : {move, waiting, fade, value})
    EXPECT_FALSE(t.IsAlive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_GE(fadeWrites, 1);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenLifetimeTest, HandlesOutliveTheirEngineAndMeanNothing) {
  Tween kept;
  EXPECT_FALSE(kept.IsAlive());
  kept.SetEase(Ease::InBack).Kill(true);  // an empty handle: nothing happens
  {
    // The engine lives on the heap in an inner scope so that it is destroyed, with its runner,
    // while the handle outside is still held.
    auto first = std::make_unique<Engine>();
    GameObject& box = first->GetScene().CreateObject("box");
    kept = Tweens::Of(*first).MoveX(box.transform(), 1.0f, 1.0f);
    EXPECT_TRUE(kept.IsPlaying());
  }
  EXPECT_FALSE(kept.IsAlive());
  EXPECT_FALSE(kept.IsPlaying());
  EXPECT_EQ(kept.Duration(), 0.0f);
  // Setters on a dead handle still return a handle, so a chain goes through without effect, and
  // the callback given here must not run, not even through the completing kill below.
  kept.SetDelay(1).OnComplete([] { FAIL() << "called through a dead handle"; }).Restart();
  kept.Kill(true);

  // A later runner, possibly at the same address, does not answer for the old handle.
  Engine second;
  GameObject& box = second.GetScene().CreateObject("box");
  Tween fresh = Tweens::Of(second).MoveX(box.transform(), 1.0f, 1.0f);
  EXPECT_FALSE(kept.IsAlive());
  EXPECT_FALSE(kept == fresh);
  EXPECT_TRUE(fresh.IsAlive());
}

// ---------------------------------------------------------------------------------------------
// Game code running inside the runner

class TweenCallbackTest : public TweenTest {};

TEST_F(TweenCallbackTest, OnCompleteCanStartTheNextTweenWhichRunsFromTheNextFrame) {
  GameObject& box = Create("box");
  int secondCompletions = 0;
  // The callback runs while the runner is updating and adds to the tweens being updated. The first
  // tween is gone after that frame and the second has not advanced, hence a count of 1 with x
  // still at 1.
  tweens.MoveX(box.transform(), 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    tweens.MoveX(box.transform(), 3.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Count(secondCompletions));
  });
  Frames(2, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 1.0f);
  EXPECT_EQ(tweens.Count(), 1);
  // The second move took its start from where the first one ended, so half of its 0.5 s brings x
  // from 1 to 2.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(box.transform().Position().x, 2.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(box.transform().Position().x, 3.0f);
  EXPECT_EQ(secondCompletions, 1);
}

TEST_F(TweenCallbackTest, CallbacksAndSettersMayKillCreateAndRestartTweens) {
  GameObject& box = Create("box");
  int victimWrites = 0, suicideWrites = 0, selfCompletions = 0, loops = 0, spawned = 0;
  Tween victim = tweens.FromTo(
      0, 1, [&](float) { ++victimWrites; }, 1.0f);
  // Declared first and assigned afterwards, because the lambda captures the handle by reference
  // and needs it to refer to the finished tween when it runs.
  Tween suicide;
  suicide = tweens.FromTo(
      0, 1,
      [&](float) {
        ++suicideWrites;
        suicide.Kill(true);  // from inside its own setter, also while it ends
        // The setter runs twice, once for the normal write and once for the end value, so the
        // guard keeps it from starting two tweens.
        if (spawned == 0) {
          tweens.MoveY(box.transform(), 1.0f, 1.0f);
          ++spawned;
        }
      },
      1.0f);
  Tween self;
  // Lasts a single frame, so its callback kills the victim in the first step.
  self = tweens.MoveX(box.transform(), 1.0f, 0.25f).OnComplete([&] {
    ++selfCompletions;
    victim.Kill();
    self.Kill(true);  // already complete: no second call
  });
  Tween looping;
  looping = tweens.MoveZ(box.transform(), 1.0f, 0.5f).OnComplete([&] {
    // Restarting from its own completion callback must win over the automatic removal. The third
    // call does not restart, so the tween is removed then.
    if (++loops < 3) looping.Restart();
  });

  Frames(1, 0.25f);
  EXPECT_EQ(selfCompletions, 1);
  EXPECT_FALSE(victim.IsAlive());
  EXPECT_FALSE(suicide.IsAlive());
  EXPECT_EQ(suicideWrites, 2);  // its first write, then the end value its own Kill(true) wrote
  const int victimWritesAtKill = victimWrites;
  // Three runs of two frames each need six frames, and the one-second move made inside the setter
  // needs four, so nine frames in total are enough for everything to finish.
  Frames(8, 0.25f);
  EXPECT_EQ(victimWrites, victimWritesAtKill);
  EXPECT_EQ(selfCompletions, 1);
  EXPECT_EQ(loops, 3);
  EXPECT_FALSE(looping.IsAlive());
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(box.transform().Position().y, 1.0f);  // the tween made inside the setter ran
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenCallbackTest, AnOnCompleteMayReplaceItselfWhileRunning) {
  // Large enough a capture that the callback lives on the heap, where a premature destruction
  // would show under the address sanitizer.
  const std::string tag(64, 'x');
  std::string seen;
  Tween call;
  call = tweens.DelayedCall(0.25f, [&call, &seen, tag] {
    call.OnComplete(nullptr);
    // This reads the captured string after the callback has been replaced. It works just because
    // the runner keeps the running function, and so its captures, until the call returns.
    seen = tag;
  });
  Frames(1, 0.25f);
  EXPECT_EQ(seen, tag);
}

TEST_F(TweenCallbackTest, KillAllFromACallbackStopsEveryOtherTween) {
  GameObject& box = Create("box");
  int completions = 0;
  // The delayed call counts itself: it is still alive inside its own OnComplete.
  tweens.DelayedCall(0.25f, [&] { EXPECT_EQ(tweens.KillAll(), 3); });
  tweens.MoveX(box.transform(), 1.0f, 1.0f).OnComplete(Count(completions));
  // The sequence counts as one, and the move appended to it is not counted separately: delayed
  // call, MoveX and sequence give the 3 expected above.
  tweens.CreateSequence().Append(tweens.MoveY(box.transform(), 1.0f, 1.0f)).OnComplete(Count(completions));
  // 1.5 s is longer than either one-second tween, so a survivor would have completed and raised
  // the count.
  Frames(6, 0.25f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.Count(), 0);
}

}  // namespace
}  // namespace engine::testing
