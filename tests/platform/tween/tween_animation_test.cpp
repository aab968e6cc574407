/*
 * Runs authored step lists on real scene objects and compares transforms, alpha and setter values
 * with hand-computed timelines, frame by frame. Animated builds an object from a template, so the
 * animation's fields are set before it is enabled, and Frames then moves the engine clock on. The
 * tests cover step timing, looping and unscaled time, and what Play, Pause, Kill, Restart and
 * deactivation do to an animation already built. Frames last 0.25 s, a value binary floating point
 * holds exactly, so step boundaries fall on frame ends.
 */
#include "platform/tween/tween_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_fixture.h"

namespace engine::testing {
namespace {

using Kind = TweenAnimation::StepKind;

class TweenAnimationTest : public TweenTest {
 protected:
  // An object whose animation `setup` configures before the object comes to life, as a template
  // does; with a fadeable component next to it unless told otherwise.
  TweenAnimation& Animated(const std::function<void(TweenAnimation&)>& setup, bool fadeable = true) {
    // Setup has to run inside the template: with playOnEnable set, the animation is built and
    // started as the instance is enabled, so steps assigned after Instantiate would come too late
    // for that first play.
    const Template source("animated", [&](GameObject& root) {
      if (fadeable) root.AddComponent<FadeProbe>();
      setup(root.AddComponent<TweenAnimation>());
    });
    return *scene().Instantiate(source).GetComponent<TweenAnimation>();
  }
  static TweenAnimation::Step Linear(Kind kind, Vector3 to, float duration, float delay = 0) {
    // Designated initialisers must follow the declaration order of Step's fields, here and in the
    // step lists below.
    return {.kind = kind, .to = to, .duration = duration, .ease = Ease::Linear, .delay = delay};
  }
  static Vector3 Position(const TweenAnimation& a) { return a.transform().Position(); }
};

// Covers sequencing, joining and per-step delays on one timeline. The Fade joins the Scale, yet
// its own 0.25 s delay counts from 0.75, where the Move ended, just as the Scale's does. Both
// therefore run 1.0 to 1.5; counted from the Scale's delayed start, the Fade would run 1.25 to
// 1.75.
TEST_F(TweenAnimationTest, PlaysTheAuthoredStepsInOrderInFixedTime) {
  std::optional<float> number;
  TweenAnimation& animation = Animated([&](TweenAnimation& a) {
    a.delay = 0.25f;
    a.steps = {
        Linear(Kind::Move, {2, 0, 0}, 0.5f),  // 0.25 .. 0.75
        {.kind = Kind::Rotate, .to = {0, 90, 0}, .duration = 0.5f, .ease = Ease::Linear, .join = true},
        Linear(Kind::Scale, {3, 3, 3}, 0.5f, 0.25f),  // 1.0 .. 1.5
        {.kind = Kind::Fade,
         .value = 0,
         .duration = 0.5f,
         .ease = Ease::Linear,
         .delay = 0.25f,
         .join = true},
        {.kind = Kind::Float,
         .value = 20,
         .from = 10,
         .setter = [&](float v) { number = v; },
         .duration = 0.25f,
         .ease = Ease::Linear},  // 1.5 .. 1.75
    };
  });
  const FadeProbe& probe = *animation.gameObject().GetComponent<FadeProbe>();
  // State expected after one frame; number stays empty until the Float step first calls its
  // setter, which tells "not started" apart from a value of 0.
  struct Frame {
    float x, yaw, scale, alpha;
    std::optional<float> number;
  };
  // Entry i is the state at 0.25 * (i + 1) s. At 1.5 s the Scale and Fade end and the Float begins
  // in the same frame, so the setter already reports its from value, 10. The last entry lies past
  // the end and shows that the values hold.
  const Frame frames[] = {
      {0, 0, 1, 1, {}},     {1, 45, 1, 1, {}},    {2, 90, 1, 1, {}},    {2, 90, 1, 1, {}},
      {2, 90, 2, 0.5f, {}}, {2, 90, 3, 0, 10.0f}, {2, 90, 3, 0, 20.0f}, {2, 90, 3, 0, 20.0f},
  };
  for (const Frame& f : frames) {
    Frames(1, 0.25f);
    SCOPED_TRACE(::testing::Message() << "at " << Now());
    EXPECT_FLOAT_EQ(Position(animation).x, f.x);
    EXPECT_NEAR(animation.transform().EulerAngles().y, f.yaw, 1e-3);
    EXPECT_FLOAT_EQ(animation.transform().LocalScale().x, f.scale);
    EXPECT_FLOAT_EQ(probe.alpha, f.alpha);
    EXPECT_EQ(number, f.number);
    // The small tolerance keeps rounding in the clock from deciding whether 1.75 s has been
    // reached.
    EXPECT_EQ(animation.IsComplete(), Now() >= 1.75 - 1e-6);
    EXPECT_EQ(animation.IsPlaying(), !animation.IsComplete());
  }
}

// Delay 0.5, then x 0 -> 2 in 1 s, then y 0 -> 4 in 0.5 s.
class RestartTest : public TweenAnimationTest {
 protected:
  // Move targets are whole positions, so the second step repeats x = 2 to change y alone.
  TweenAnimation& TwoMoves() {
    return Animated([](TweenAnimation& a) {
      a.delay = 0.5f;
      a.steps = {Linear(Kind::Move, {2, 0, 0}, 1.0f), Linear(Kind::Move, {2, 4, 0}, 0.5f)};
    });
  }
  // The path TwoMoves should follow, t seconds after its start. The second leg covers 4 units in
  // 0.5 s, hence the factor 8: at t = 1.75, y = 8 * 0.25 = 2.
  static Vector3 Expected(double t) {
    if (t <= 0.5) return {0, 0, 0};
    if (t <= 1.5) return {static_cast<float>(2 * (t - 0.5)), 0, 0};
    if (t <= 2.0) return {2, static_cast<float>(8 * (t - 1.5)), 0};
    return {2, 4, 0};
  }
  // Steps `frames` frames of 0.25 s, checking the path against its start at `since`.
  void ExpectPath(const TweenAnimation& a, int frames, double since) {
    for (int i = 0; i < frames; ++i) {
      Frames(1, 0.25f);
      const Vector3 want = Expected(Now() - since);
      EXPECT_NEAR(Position(a).x, want.x, 1e-5) << "at " << Now() - since;
      EXPECT_NEAR(Position(a).y, want.y, 1e-5) << "at " << Now() - since;
    }
  }
};

TEST_F(RestartTest, FromTheMiddleGoesBackToTheStartAndWaitsTheDelayAgain) {
  TweenAnimation& animation = TwoMoves();
  // Seven frames are 1.75 s.
  ExpectPath(animation, 7, 0);  // halfway through the second move
  ASSERT_EQ(Position(animation), Vector3(2, 2, 0));

  animation.Restart();
  // Checked before any frame runs: Restart itself puts the object back, it does not wait for the
  // next update.
  EXPECT_EQ(Position(animation), Vector3(0, 0, 0));
  // Now() is read at the restart and becomes the new zero. Nine frames are 2.25 s, one frame past
  // the 2.0 s the animation lasts, so it must be complete afterwards.
  ExpectPath(animation, 9, Now());
  EXPECT_TRUE(animation.IsComplete());

  // A finished animation is kept for another restart.
  animation.Restart();
  EXPECT_EQ(Position(animation), Vector3(0, 0, 0));
  EXPECT_TRUE(animation.IsPlaying());
  ExpectPath(animation, 9, Now());
}

TEST_F(RestartTest, TwiceInOneFrameIsTheSameAsOnce) {
  TweenAnimation& twice = TwoMoves();
  TweenAnimation& once = TwoMoves();
  Frames(5, 0.25f);
  // Makes sure the object has left its start, or the return to zero below would prove nothing.
  ASSERT_GT(Position(twice).x, 0.0f);
  // From inside an update, where game code restarts animations.
  Create("caller").AddComponent<OnFirstUpdate>([&] {
    twice.Restart();
    twice.Restart();
    once.Restart();
  });
  // The two are compared exactly, not within a tolerance, since they should go through identical
  // steps. Ten frames leave room for the 2.0 s animation wherever in the first frame the restart
  // falls.
  for (int i = 0; i < 10; ++i) {
    Frames(1, 0.25f);
    EXPECT_EQ(Position(twice), Position(once)) << "frame " << i;
    if (i == 0) {
      EXPECT_EQ(Position(twice), Vector3(0, 0, 0));  // waiting out the delay again
    }
  }
  EXPECT_TRUE(twice.IsComplete());

  // Never played yet: the first restart builds the animation, the second restarts that one.
  TweenAnimation& idle = Animated([](TweenAnimation& a) {
    a.playOnEnable = false;
    a.steps = {Linear(Kind::Move, {1, 0, 0}, 0.5f)};
  });
  // Counted after the object exists, so the difference shows only what the two restarts add. A
  // second build would make it two.
  const int before = tweens.Count();
  idle.Restart();
  idle.Restart();
  EXPECT_EQ(tweens.Count(), before + 1);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(Position(idle).x, 0.5f);
}

TEST_F(TweenAnimationTest, DeactivatingTheObjectStopsItAndEnablingPlaysAgainOnlyWhenAskedTo) {
  for (bool playOnEnable : {true, false}) {
    SCOPED_TRACE(playOnEnable ? "plays on enable" : "plays on demand");
    TweenAnimation& animation = Animated([&](TweenAnimation& a) {
      a.playOnEnable = playOnEnable;
      a.steps = {Linear(Kind::Move, {2, 0, 0}, 1.0f)};
    });
    animation.Play();  // no effect when it already plays on enable
    Frames(2, 0.25f);
    // At 2 units per second, two frames give x = 1 whichever way the animation was started.
    ASSERT_FLOAT_EQ(Position(animation).x, 1.0f);

    GameObject& object = animation.gameObject();
    object.SetActive(false);
    animation.Play();  // ignored while inactive
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(Position(animation).x, 1.0f);
    EXPECT_FALSE(animation.IsPlaying());

    object.SetActive(true);
    if (playOnEnable) {
      // Enabling rewinds at once, before a frame has passed.
      EXPECT_FLOAT_EQ(Position(animation).x, 0.0f);  // from the beginning
      Frames(1, 0.25f);
      EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);
    } else {
      Frames(1, 0.25f);
      EXPECT_FLOAT_EQ(Position(animation).x, 1.0f);  // still paused
      animation.Play();
      Frames(1, 0.25f);
      EXPECT_FLOAT_EQ(Position(animation).x, 1.5f);  // on from where it stopped
    }
  }
}

TEST_F(TweenAnimationTest, PauseHoldsItAndKillDropsItForAFreshBuild) {
  TweenAnimation& animation = Animated([](TweenAnimation& a) {
    a.delay = 0.25f;
    a.steps = {Linear(Kind::Move, {1, 0, 0}, 1.0f)};
  });
  Frames(2, 0.25f);
  animation.Pause();
  Frames(2, 0.25f);
  // One frame went to the delay and one to moving at 1 unit per second; the two paused frames add
  // nothing.
  EXPECT_FLOAT_EQ(Position(animation).x, 0.25f);
  animation.Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);

  animation.Kill();
  EXPECT_FALSE(animation.IsPlaying());
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);  // left where it was

  // Built anew, edits included, reading its start where the object now is.
  animation.steps[0].to = {2, 0, 0};
  animation.Play();
  Frames(1, 0.25f);  // the delay
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);
  Frames(2, 0.25f);
  // The rebuilt move goes from 0.5 to 2 in 1 s, so half of it gives 0.5 + 1.5 * 0.5 = 1.25.
  EXPECT_FLOAT_EQ(Position(animation).x, 1.25f);
  animation.Restart();
  // Restart returns to the start this build read, 0.5, not to the 0 the killed one began from.
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);
}

TEST_F(TweenAnimationTest, ALoopStartsOverAtOnceWithoutTheDelay) {
  TweenAnimation& animation = Animated([](TweenAnimation& a) {
    a.delay = 0.25f;
    a.loop = true;
    a.steps = {Linear(Kind::Move, {1, 0, 0}, 0.5f)};
  });
  // After the first frame's delay each cycle takes two frames. A frame that lands on the end of a
  // cycle already shows the start of the next, so x reads 0 there and not 1.
  for (float x : {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f}) {
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(Position(animation).x, x) << "at " << Now();
    EXPECT_TRUE(animation.IsPlaying());
  }
  // A restart waits the delay once more.
  animation.Restart();
  Frames(2, 0.25f);
  // Without the delay these two frames would make up a full cycle and x would read 0.
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);
}

TEST_F(TweenAnimationTest, UnscaledAnimationsPlayWhileTheGameIsFrozen) {
  // Scaled time stands still from here on, so only an animation running on unscaled time can
  // advance.
  engine.SetTimeScale(0.0f);
  for (bool unscaled : {true, false}) {
    TweenAnimation& animation = Animated([&](TweenAnimation& a) {
      a.unscaled = unscaled;
      a.steps = {Linear(Kind::MoveLocal, {1, 0, 0}, 0.5f)};
    });
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(animation.transform().LocalPosition().x, unscaled ? 0.5f : 0.0f) << unscaled;
  }
}

TEST_F(TweenAnimationTest, AStepThatCannotBeMadeKeepsItsPlaceOnTheTimeline) {
  // Has to exist before the object does: the errors are logged while the animation is built on
  // enable, before any frame runs.
  LogCapture log;
  TweenAnimation& animation = Animated(
      [](TweenAnimation& a) {
        a.steps = {{.kind = Kind::Fade, .value = 0, .duration = 0.5f},
                   {.kind = Kind::Float, .value = 1, .duration = 0.25f},
                   Linear(Kind::Move, {1, 0, 0}, 0.5f)};
      },
      /*fadeable=*/false);
  EXPECT_EQ(log.Count(LogLevel::Error, "Fadeable"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "setter"), 1);
  // The two failed steps still take up 0.5 + 0.25 = 0.75 s, so the Move stays at 0 for three
  // frames and is halfway after the fourth.
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(Position(animation).x, 0.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(Position(animation).x, 0.5f);
}

}  // namespace
}  // namespace engine::testing
