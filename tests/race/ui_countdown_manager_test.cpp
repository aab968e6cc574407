#include "race/ui_countdown_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "race/game_manager.h"

namespace {

// A canvas object carrying the countdown, three numbers under it, and the
// finish channel with a listener that notes the frame of every raise. Frames
// are 0.05 s, so the countdown's 0.85 s per number is exactly 17 frames.
class CountdownTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.05f;

  CountdownTest() {
    engine::GameObject& canvas = engine.GetScene().CreateObject("countdown");
    countdown = &canvas.AddComponent<UICountdownManager>();
    for (const char* name : {"3", "2", "1"}) {
      engine::GameObject& number = canvas.CreateChild(name);
      number.SetActive(false);
      numbers.push_back(&number);
      countdown->numberObjects.emplace_back(&number);
    }
    countdown->onCountownFinish = &finish;
    finish.AddListener([this] {
      finishFrames.push_back(frames);
      lastScaleAtFinish = Scale(2);
    });
  }

  // Steps `count` frames and keeps the count of frames stepped since the
  // fixture was built.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frames;
      engine.Step(kFrame);
    }
  }
  float Scale(int number) const { return numbers[static_cast<size_t>(number)]->transform().LocalScale().x; }
  bool Active(int number) const { return numbers[static_cast<size_t>(number)]->activeSelf(); }
  void UseLinearEases() {
    countdown->scaleUpEase = engine::Ease::Linear;
    countdown->scaleDownEase = engine::Ease::Linear;
  }

  engine::SignalChannel finish;
  engine::Engine engine;
  UICountdownManager* countdown = nullptr;
  std::vector<engine::GameObject*> numbers;
  int frames = 0;
  std::vector<int> finishFrames;  // fixture frame in which each raise happened
  float lastScaleAtFinish = -1;
};

struct TimingCase {
  const char* name;
  int numbers;  // how many of the fixture's three numbers take part
  float scaleIn, hideDelay, scaleOut;
  int finishFrame;  // worked out by hand: total seconds / 0.05 s
};

TEST_F(CountdownTest, RaisesTheFinishChannelOnceWhenTheLastNumberHasShrunk) {
  const TimingCase cases[] = {
      {"defaults, three numbers: 2.55 s", 3, 0.25f, 0.5f, 0.1f, 51},
      {"one number: 0.85 s", 1, 0.25f, 0.5f, 0.1f, 17},
      {"no hide delay: 3 x 0.35 s", 3, 0.25f, 0.0f, 0.1f, 21},
      {"slow shrink: 2 x 1.0 s", 2, 0.25f, 0.25f, 0.5f, 40},
      {"no numbers: empty, ends in its first frame", 0, 0.25f, 0.5f, 0.1f, 1},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    countdown->numberObjects.assign(numbers.begin(), numbers.begin() + c.numbers);
    countdown->scaleInTime = c.scaleIn;
    countdown->numberHideDelay = c.hideDelay;
    countdown->scaleOutTime = c.scaleOut;
    finishFrames.clear();
    const int start = frames;

    countdown->TriggerCountdown();
    Frames(c.finishFrame - 1);
    EXPECT_TRUE(finishFrames.empty()) << "raised one frame early or more";
    Frames(1);
    ASSERT_EQ(finishFrames.size(), 1u);
    EXPECT_EQ(finishFrames[0] - start, c.finishFrame);
    Frames(60);
    EXPECT_EQ(finishFrames.size(), 1u) << "raised again";
    for (int i = 0; i < c.numbers; ++i) {
      EXPECT_TRUE(Active(i)) << "number " << i << " stays active after the countdown";
      EXPECT_EQ(Scale(i), 0.0f) << "number " << i;
    }
  }
}

TEST_F(CountdownTest, DefaultsAreAQuarterSecondInHalfASecondHeldAndATenthOut) {
  const auto& fresh = engine.GetScene().CreateObject("fresh").AddComponent<UICountdownManager>();
  EXPECT_FLOAT_EQ(fresh.scaleInTime, 0.25f);
  EXPECT_FLOAT_EQ(fresh.numberHideDelay, 0.5f);
  EXPECT_FLOAT_EQ(fresh.scaleOutTime, 0.1f);
  EXPECT_FALSE(fresh.scaleUpEase.has_value());
  EXPECT_FALSE(fresh.scaleDownEase.has_value());
  EXPECT_FALSE(fresh.onCountownFinish.IsSet());
}

TEST_F(CountdownTest, NumbersPopInAndOutStrictlyOneAfterAnother) {
  UseLinearEases();
  countdown->TriggerCountdown();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Active(i)) << "all numbers are active from the trigger on";
    EXPECT_EQ(Scale(i), 0.0f);
  }
  struct Moment {
    int frame;  // since the trigger, 0.05 s each
    float scales[3];
  };
  const Moment moments[] = {
      {1, {0.2f, 0, 0}},   // 0.05 s into the first growth of 0.25 s
      {5, {1, 0, 0}},      // grown
      {15, {1, 0, 0}},     // held until 0.75 s
      {16, {0.5f, 0, 0}},  // halfway through its shrink of 0.1 s
      {17, {0, 0, 0}},     // gone at 0.85 s; the second starts from 0
      {18, {0, 0.2f, 0}},  // the second grows
      {34, {0, 0, 0}},     // the second gone at 1.7 s
      {40, {0, 0, 1}},     // the third at full size
      {51, {0, 0, 0}},
  };
  int at = 0;
  for (const Moment& m : moments) {
    Frames(m.frame - at);
    at = m.frame;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Scale(i), m.scales[i], 1e-4f) << "number " << i << " after frame " << m.frame;
    }
  }
  ASSERT_EQ(finishFrames.size(), 1u);
  EXPECT_EQ(lastScaleAtFinish, 0.0f) << "the finish comes after the last shrink has landed";
}

TEST_F(CountdownTest, EachEaseShapesItsOwnHalfAndUnsetMeansTheLibraryDefault) {
  struct EaseCase {
    std::optional<engine::Ease> up, down;
    float grownAt01;   // scale 0.1 s in: 40% of the growth
    float shrunkAt08;  // scale 0.8 s in: 50% of the shrink
  };
  // Covered fractions by hand: Linear 0.4 / 0.5, OutQuad 1 - 0.6^2 = 0.64 / 0.75, InQuad 0.16 / 0.25.
  const EaseCase cases[] = {
      {std::nullopt, std::nullopt, 0.64f, 0.25f},
      {engine::Ease::Linear, engine::Ease::InQuad, 0.4f, 0.75f},
      {engine::Ease::InQuad, engine::Ease::Linear, 0.16f, 0.5f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "up " << (c.up ? engine::ToString(*c.up) : "unset") << ", down "
                                      << (c.down ? engine::ToString(*c.down) : "unset"));
    countdown->scaleUpEase = c.up;
    countdown->scaleDownEase = c.down;
    countdown->TriggerCountdown();
    Frames(2);
    EXPECT_NEAR(Scale(0), c.grownAt01, 1e-4f);
    Frames(14);
    EXPECT_NEAR(Scale(0), c.shrunkAt08, 1e-4f);
  }
}

TEST_F(CountdownTest, ASecondTriggerAbandonsTheFirstWhichNeverFinishes) {
  // Frames run before the second trigger: none, most of the first number, and
  // the last frame before the first countdown would have finished.
  for (int gap : {0, 12, 50}) {
    SCOPED_TRACE(::testing::Message() << gap << " frames between the triggers");
    finishFrames.clear();
    countdown->TriggerCountdown();
    Frames(gap);
    const int second = frames;
    countdown->TriggerCountdown();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Scale(i), 0.0f) << "number " << i << " starts over";
    Frames(1);
    EXPECT_NEAR(Scale(0), 1.0f - 0.8f * 0.8f, 1e-4f) << "the new first number grows from 0";
    Frames(120);
    ASSERT_EQ(finishFrames.size(), 1u) << "only the second countdown finishes";
    EXPECT_EQ(finishFrames[0] - second, 51);
  }
}

TEST_F(CountdownTest, HideStopsTheCountdownWhereItIsAndDeactivatesEveryNumber) {
  UseLinearEases();
  countdown->TriggerCountdown();
  Frames(20);  // 1.0 s: the second number is 0.15 s into its growth
  countdown->Hide();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Active(i)) << "number " << i;
  EXPECT_NEAR(Scale(1), 0.6f, 1e-4f) << "killed where it was, not completed";
  EXPECT_FALSE(countdown->countdownSequence.IsAlive());
  Frames(100);
  EXPECT_TRUE(finishFrames.empty());
  EXPECT_NEAR(Scale(1), 0.6f, 1e-4f) << "nothing moves the numbers any more";

  // A countdown after a Hide plays in full.
  const int again = frames;
  countdown->TriggerCountdown();
  Frames(51);
  ASSERT_EQ(finishFrames.size(), 1u);
  EXPECT_EQ(finishFrames[0] - again, 51);
}

TEST_F(CountdownTest, HideWhenIdleOrFinishedOnlyDeactivatesTheNumbers) {
  countdown->Hide();  // never triggered: nothing to stop
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Active(i));

  countdown->TriggerCountdown();
  Frames(51);
  ASSERT_EQ(finishFrames.size(), 1u);
  countdown->Hide();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Active(i)) << "number " << i;
  Frames(10);
  EXPECT_EQ(finishFrames.size(), 1u);
}

TEST_F(CountdownTest, HideAlsoStopsOtherTweensOnTheNumbers) {
  countdown->TriggerCountdown();
  Frames(1);
  const engine::Tween drift = engine::Tweens::Of(engine).MoveLocalX(numbers[2]->transform(), 5, 1);
  Frames(2);
  countdown->Hide();
  EXPECT_FALSE(drift.IsAlive());
}

TEST_F(CountdownTest, HideLeavesAPausedCountdownAlone) {
  countdown->TriggerCountdown();
  Frames(5);
  countdown->countdownSequence.Pause();
  countdown->Hide();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Active(i)) << "number " << i;
  EXPECT_TRUE(countdown->countdownSequence.IsAlive()) << "a paused countdown is not killed";
  EXPECT_NEAR(Scale(0), 1.0f, 1e-4f) << "the numbers' own tweens are gone";
  countdown->countdownSequence.Play();
  Frames(46);
  EXPECT_EQ(finishFrames.size(), 1u) << "the kept countdown still runs out and raises the finish";
  EXPECT_NEAR(Scale(0), 1.0f, 1e-4f);
}

TEST_F(CountdownTest, WithoutAFinishChannelTheCountdownEndsSilently) {
  countdown->onCountownFinish = engine::SignalRef();
  countdown->TriggerCountdown();
  Frames(51);
  EXPECT_TRUE(finishFrames.empty());
  EXPECT_FALSE(countdown->countdownSequence.IsAlive()) << "it ran to its end";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Scale(i), 0.0f);
}

TEST_F(CountdownTest, StandsStillWhileTheTimeScaleIsZero) {
  UseLinearEases();
  countdown->TriggerCountdown();
  Frames(10);  // 0.5 s: the first number is held at full size
  engine.SetTimeScale(0);
  Frames(200);
  EXPECT_TRUE(finishFrames.empty());
  EXPECT_NEAR(Scale(0), 1.0f, 1e-4f);
  EXPECT_EQ(Scale(1), 0.0f);
  engine.SetTimeScale(1);
  Frames(40);
  EXPECT_TRUE(finishFrames.empty());
  Frames(1);
  EXPECT_EQ(finishFrames.size(), 1u) << "finishes after 51 frames of game time";
}

TEST_F(CountdownTest, MissingNumbersAreSkippedAndTakeNoTime) {
  engine.GetScene().Destroy(*numbers[1]);
  Frames(1);                                // the destroyed number is removed at the end of this frame
  countdown->numberObjects.emplace_back();  // an entry never set
  const int start = frames;
  countdown->TriggerCountdown();
  Frames(33);
  EXPECT_TRUE(finishFrames.empty());
  Frames(1);
  ASSERT_EQ(finishFrames.size(), 1u) << "two numbers: 1.7 s";
  EXPECT_EQ(finishFrames[0] - start, 34);
  countdown->Hide();
  EXPECT_FALSE(Active(0));
  EXPECT_FALSE(Active(2));
}

TEST_F(CountdownTest, DestroyingTheCountdownStopsItWithoutRaisingTheFinish) {
  countdown->TriggerCountdown();
  Frames(10);
  engine.GetScene().Destroy(*countdown);
  Frames(100);
  EXPECT_TRUE(finishFrames.empty());
}

// The road from the race director's countdown request to the race start,
// with the bindings a scene makes.
TEST_F(CountdownTest, TheRaceStartsWhenTheCountdownTheDirectorAskedForHasRunOut) {
  engine::SignalChannel showCountdown, raceStart;
  GameManager& director = engine.GetScene().CreateObject("director").AddComponent<GameManager>();
  director.showCountdownEvent = &showCountdown;
  director.raceStart = &raceStart;
  showCountdown.AddListener(countdown, &UICountdownManager::TriggerCountdown);
  finish.AddListener(&director, &GameManager::StartRace);
  std::vector<int> starts;
  raceStart.AddListener([&] { starts.push_back(frames); });

  const int asked = frames;
  director.ShowCountdown();
  Frames(50);
  EXPECT_TRUE(starts.empty());
  Frames(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0] - asked, 51) << "2.55 s after the request";
  engine.GetScene().Destroy(director);
  Frames(1);
}

}  // namespace
