/*
 * Drives a TimerHelper through fixed frames and counts how often its callback runs. SetUp builds a
 * one-second timer that raises `fired`; each test then starts, cancels, freezes or destroys timers
 * and steps the engine to see whether the count moves.
 */
#include "kit/timer_helper.h"

#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace kit_test {
namespace {

class TimerHelperTest : public KitTest {
 protected:
  // A quarter second is exact in binary, so four frames add up to exactly 1.0 and the firing frame
  // is predictable.
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    timer = &Create("timer").AddComponent<TimerHelper>();
    timer->duration = 1.0f;
    timer->callback.Add([this] { ++fired; });
  }

  TimerHelper* timer = nullptr;
  int fired = 0;
};

TEST_F(TimerHelperTest, FiresOnceTheDurationHasPassed) {
  timer->StartTimer();
  // Three frames reach 0.75 s, the fourth 1.0 s; the eight after that show that the timer does not
  // repeat.
  Step(3, kFrame);
  EXPECT_EQ(fired, 0);
  Step(1, kFrame);
  EXPECT_EQ(fired, 1);
  Step(8, kFrame);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerHelperTest, TwoStartsFireTwiceAndCancelReachesOnlyTheLatest) {
  timer->StartTimer();
  timer->StartTimer();
  Step(4, kFrame);
  EXPECT_EQ(fired, 2);

  fired = 0;
  timer->StartTimer();  // due after 1 s
  Step(2, kFrame);
  timer->StartTimer();  // due after 1.5 s
  // Cancels the second start; the first is still pending and fires two frames later.
  timer->CancelTimer();
  Step(8, kFrame);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerHelperTest, OnlyARealTimeTimerRunsWhileTimeIsFrozen) {
  for (bool realtime : {true, false}) {
    SCOPED_TRACE(realtime ? "real time" : "game time");
    fired = 0;
    timer->isRealtime = realtime;
    engine.SetTimeScale(0);
    timer->StartTimer();
    Step(4, kFrame);
    EXPECT_EQ(fired, realtime ? 1 : 0);
    // Clears the game-time timer, which is still pending because frozen time never reached its
    // duration.
    timer->CancelTimer();
    engine.SetTimeScale(1);
  }
}

TEST_F(TimerHelperTest, CancelBeforeTheEndCallsNothing) {
  timer->StartTimer();
  Step(2, kFrame);
  timer->CancelTimer();
  Step(8, kFrame);
  EXPECT_EQ(fired, 0);
  timer->CancelTimer();  // nothing left to cancel
}

TEST_F(TimerHelperTest, DestroyingOrDeactivatingStopsTheTimer) {
  timer->StartTimer();
  Step(1, kFrame);
  scene().Destroy(*timer);
  Step(8, kFrame);
  EXPECT_EQ(fired, 0);

  TimerHelper& hidden = Create("hidden").AddComponent<TimerHelper>();
  hidden.duration = 0.5f;
  hidden.callback.Add([this] { ++fired; });
  hidden.StartTimer();
  // Deactivated before any frame has run, so the 0.5 s never complete.
  hidden.gameObject().SetActive(false);
  Step(8, kFrame);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerHelperTest, AnEmptyCallbackListIsSkipped) {
  TimerHelper& bare = Create("bare").AddComponent<TimerHelper>();
  bare.duration = 0.25f;
  bare.StartTimer();
  Step(2, kFrame);
  EXPECT_EQ(engine.Routines().Count(), 0);  // it ran to its end
}

}  // namespace
}  // namespace kit_test
