/*
 * Steps a simulated engine frame by frame and checks when BetterRoutine calls its start, action
 * and end callbacks and with what elapsed time. The fixture's callbacks append to one shared list
 * in call order, and Take empties it, so an assertion covers what happened since the previous
 * Take. A run ends on the first frame whose elapsed time is strictly past the length, not on the
 * frame that reaches it, and the frame counts follow from that.
 */
#include "kit/better_routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit_test_support.h"
#include "platform/core/log.h"

namespace kit_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pair;
using Velmora::Utility::BetterRoutine;

using Calls = std::vector<std::pair<std::string, float>>;

auto Start() {
  return Pair("start", 0.0f);
}
auto Action(float elapsed) {
  return Pair("action", FloatNear(elapsed, 1e-5f));
}
auto End() {
  return Pair("end", 0.0f);
}

// Steps the engine in frames of one length and records every callback.
class BetterRoutineTest : public KitTest {
 protected:
  // A quarter second is exact in binary, so four frames sum to exactly 1.0. The tests that reach
  // the length without passing it depend on that.
  static constexpr float kFrame = 0.25f;

  void SetUp() override { host = &CreateHost(); }

  BetterRoutine::StartCallback OnStart() {
    return [this] { calls.emplace_back("start", 0.0f); };
  }
  BetterRoutine::ActionCallback OnAction() {
    return [this](float elapsed) { calls.emplace_back("action", elapsed); };
  }
  BetterRoutine::EndCallback OnEnd() {
    return [this] { calls.emplace_back("end", 0.0f); };
  }
  std::shared_ptr<BetterRoutine> Create(float delay, float step) {
    return BetterRoutine::CreateRoutine(*host, delay, step, OnStart(), OnAction(), OnEnd());
  }
  void Frames(int frames, float seconds = kFrame) { Step(frames, seconds); }
  Calls Take() { return std::exchange(calls, {}); }

  Host* host = nullptr;
  Calls calls;
};

// The run does not end inside the call, because 0 elapsed is not past a length of 0; the first
// frame brings 0.25, which is.
TEST_F(BetterRoutineTest, DelayedCallWithNoDelayFiresOnTheNextFrame) {
  auto routine = BetterRoutine::CreateRoutine(*host, 0.0f, OnEnd());
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_TRUE(routine->IsRunning());

  Frames(1);
  EXPECT_THAT(Take(), ElementsAre(End()));
  EXPECT_FALSE(routine->IsRunning());

  Frames(3);
  EXPECT_THAT(calls, IsEmpty());
}

// At the start 0 elapsed is already past -1, so no frame is waited for. The single action is the
// closing one, which receives the length itself.
TEST_F(BetterRoutineTest, ANegativeDelayRunsWholeInsideTheCall) {
  auto routine = Create(-1.0f, 0.0f);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(-1.0f), End()));
  EXPECT_FALSE(routine->IsRunning());
  Frames(2);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(BetterRoutineTest, PerFrameModeActsEveryFrameAndEndsWithTheExactLength) {
  auto routine = Create(1.0f, 0.0f);
  EXPECT_THAT(Take(), ElementsAre(Start()));
  EXPECT_FLOAT_EQ(routine->Duration(), 1.0f);

  Frames(4);
  EXPECT_THAT(Take(), ElementsAre(Action(0.25f), Action(0.5f), Action(0.75f), Action(1.0f)));
  EXPECT_TRUE(routine->IsRunning());  // 1.0 is not past the length yet

  // The fifth frame acts twice: with the measured 1.25, then with the exact length 1.0, so the
  // last value an action sees does not depend on the frame time.
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre(Action(1.25f), Action(1.0f), End()));
  EXPECT_FALSE(routine->IsRunning());
  EXPECT_FLOAT_EQ(routine->Duration(), 1.0f);
}

// Frames of 0.2 against a step of 0.5 act at 0.6, the first frame with at least 0.5 gathered, and
// again 0.6 later at 1.2, as the gathering starts afresh after an action. The frame at 1.4 is past
// 1.3 with just 0.2 gathered, so the closing action and the end follow alone.
TEST_F(BetterRoutineTest, StepModeActsOnceAWholeStepHasGathered) {
  auto routine = Create(1.3f, 0.5f);
  Take();
  Frames(6, 0.2f);
  EXPECT_THAT(Take(), ElementsAre(Action(0.6f), Action(1.2f)));
  EXPECT_TRUE(routine->IsRunning());

  Frames(1, 0.2f);
  EXPECT_THAT(Take(), ElementsAre(Action(1.3f), End()));
}

TEST_F(BetterRoutineTest, TheFrameTimeIsScaled) {
  auto routine = Create(0.5f, 0.0f);
  Take();
  engine.SetTimeScale(0.5f);
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre(Action(0.125f), Action(0.25f)));

  engine.SetTimeScale(0.0f);
  Frames(3);
  EXPECT_THAT(Take(), ElementsAre(Action(0.25f), Action(0.25f), Action(0.25f)));  // the clock stands still
  EXPECT_TRUE(routine->IsRunning());
}

TEST_F(BetterRoutineTest, UpdateTimingAppliesFromTheNextFrame) {
  auto longer = Create(0.25f, 0.0f);
  Frames(1);
  longer->UpdateTiming(1.0f, 0.0f);
  Frames(3);
  EXPECT_TRUE(longer->IsRunning());
  Frames(1);
  EXPECT_FALSE(longer->IsRunning());
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f), Action(0.5f), Action(0.75f), Action(1.0f),
                                  Action(1.25f), Action(1.0f), End()));

  auto shorter = Create(5.0f, 0.0f);
  Frames(1);
  shorter->UpdateTiming(0.25f, 0.0f);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f), Action(0.5f), Action(0.25f), End()));
  EXPECT_FLOAT_EQ(shorter->Duration(), 0.25f);
}

TEST_F(BetterRoutineTest, UpdateTimingKeepsTheModeChosenAtTheStart) {
  // Started per frame: a step given later does not make it wait for steps.
  auto perFrame = Create(0.75f, 0.0f);
  perFrame->UpdateTiming(0.75f, 0.5f);
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f), Action(0.5f)));
  // Stopped at 0.5 of 0.75, or its later actions would mix into the list checked for the stepped
  // run.
  perFrame->Stop();

  // Started stepped: a longer step applies from the next frame.
  auto stepped = Create(3.0f, 0.5f);
  Frames(2);
  // The action at 0.5 used the old step. With a step of 1.0 the next one comes at 1.5, and none at
  // 1.0.
  stepped->UpdateTiming(3.0f, 1.0f);
  Frames(4);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.5f), Action(1.5f)));
}

TEST_F(BetterRoutineTest, ReplacedCallbacksAreUsedFromThenOn) {
  auto routine = Create(0.5f, 0.0f);
  Frames(1);
  std::vector<float> replaced;
  routine->SetActionCallback([&](float elapsed) { replaced.push_back(elapsed); });
  bool ended = false;
  routine->SetEndCallback([&] { ended = true; });
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f)));
  EXPECT_THAT(replaced, ElementsAre(0.5f, 0.75f, 0.5f));
  EXPECT_TRUE(ended);

  // The next run starts with the new start callback too.
  int starts = 0;
  routine->SetStartCallback([&] { ++starts; });
  routine->Start();
  EXPECT_EQ(starts, 1);
}

TEST_F(BetterRoutineTest, StopEndsTheRunWithoutTheEndCallback) {
  auto routine = Create(1.0f, 0.0f);
  Frames(2);
  routine->Stop();
  EXPECT_FALSE(routine->IsRunning());
  Frames(8);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f), Action(0.5f)));
  routine->Stop();  // nothing left to stop
  EXPECT_FALSE(routine->IsRunning());
}

TEST_F(BetterRoutineTest, StopInsideTheLastActionPreventsTheEnd) {
  // The action callback is set afterwards because it needs the routine, which is there once
  // CreateRoutine has returned; with a positive length no action has run by then.
  auto routine = BetterRoutine::CreateRoutine(*host, 0.5f, 0.0f, nullptr, nullptr, OnEnd());
  routine->SetActionCallback([&](float elapsed) {
    calls.emplace_back("action", elapsed);
    if (elapsed > 0.5f) routine->Stop();
  });
  Frames(4);
  EXPECT_THAT(Take(), ElementsAre(Action(0.25f), Action(0.5f), Action(0.75f)));
  EXPECT_FALSE(routine->IsRunning());
}

TEST_F(BetterRoutineTest, StartDuringARunRestartsIt) {
  auto routine = Create(1.0f, 0.0f);
  Frames(2);
  routine->Start();
  EXPECT_TRUE(routine->IsRunning());
  Frames(3);
  // One clock only: the restarted run counts from 0, and the first run never ends.
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f), Action(0.5f), Start(), Action(0.25f), Action(0.5f),
                                  Action(0.75f)));
  routine->Stop();
  Frames(8);
  EXPECT_THAT(calls, IsEmpty());
}

// A run of 0.25 takes two frames, and each restart happens inside the end callback, so three runs
// fill six frames. Finishing the old run must not clear the running state that Start has just set.
TEST_F(BetterRoutineTest, AnEndCallbackMayStartTheNextRun) {
  int runs = 0;
  auto routine = BetterRoutine::CreateRoutine(*host, 0.25f, OnEnd());
  routine->SetEndCallback([&] {
    calls.emplace_back("end", 0.0f);
    if (++runs < 3) routine->Start();
  });
  Frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(routine->IsRunning());  // the new run owns the flag
  Frames(4);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(routine->IsRunning());
  EXPECT_THAT(Take(), ElementsAre(End(), End(), End()));
}

TEST_F(BetterRoutineTest, TheHostGoingAwayStopsTheRunWithoutTheEnd) {
  struct Case {
    const char* what;
    void (*end)(engine::Scene&, Host&);
    // True where the component no longer exists, so a later Start must skip even the start
    // callback.
    bool hostGone;
  };
  const Case cases[] = {
      {"deactivated", [](engine::Scene&, Host& h) { h.gameObject().SetActive(false); }, false},
      {"destroyed", [](engine::Scene& s, Host& h) { s.Destroy(h); }, true},
      {"object destroyed", [](engine::Scene& s, Host& h) { s.Destroy(h.gameObject()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host& h = CreateHost(c.what);
    auto routine = BetterRoutine::CreateRoutine(h, 0.5f, 0.0f, OnStart(), OnAction(), OnEnd());
    Frames(1);
    c.end(scene(), h);
    Frames(5);
    EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f)));
    EXPECT_FALSE(routine->IsRunning());
    if (c.hostGone) {
      routine->Start();  // nothing left to run on
      EXPECT_THAT(calls, IsEmpty());
      EXPECT_FALSE(routine->IsRunning());
    }
  }
}

TEST_F(BetterRoutineTest, DeactivatingTheHostInsideACallbackEndsTheRunThere) {
  Host& h = CreateHost("deactivated from inside");
  auto routine = BetterRoutine::CreateRoutine(h, 0.25f, 0.0f, nullptr, nullptr, OnEnd());
  routine->SetActionCallback([&](float elapsed) {
    calls.emplace_back("action", elapsed);
    // Fires at 0.5, already past the length of 0.25, so the closing action and the end are what
    // the deactivation cuts off.
    if (elapsed > 0.25f) h.gameObject().SetActive(false);
  });
  Frames(3);
  EXPECT_THAT(Take(), ElementsAre(Action(0.25f), Action(0.5f)));
  EXPECT_FALSE(routine->IsRunning());
}

// The returned pointer is dropped at once, so the pending run itself has to keep the routine alive
// until it fires.
TEST_F(BetterRoutineTest, AFiredAndForgottenDelayedCallStillFires) {
  bool fired = false;
  BetterRoutine::CreateRoutine(*host, 0.5f, [&] { fired = true; });
  Frames(2);
  EXPECT_FALSE(fired);
  Frames(1);
  EXPECT_TRUE(fired);
}

// A unique_ptr leaves no second owner, so destroying the routine in mid-run has to cancel the
// callbacks still to come. The six further frames go past the length of 1.0.
TEST_F(BetterRoutineTest, DestroyingAnOwnedRoutineStopsItsRun) {
  auto owned = std::make_unique<BetterRoutine>(*host, 1.0f, 0.0f, OnStart(), OnAction(), OnEnd());
  owned->Start();
  Frames(1);
  owned.reset();
  Frames(6);
  EXPECT_THAT(Take(), ElementsAre(Start(), Action(0.25f)));
}

TEST_F(BetterRoutineTest, TheConstructorDoesNotStartAndEveryCallbackMayBeEmpty) {
  BetterRoutine idle(*host, 0.25f, 0.0f, OnStart(), OnAction(), OnEnd());
  Frames(3);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_FALSE(idle.IsRunning());

  BetterRoutine silent(*host, 0.25f, 0.1f, nullptr, nullptr, nullptr);
  silent.Start();
  EXPECT_TRUE(silent.IsRunning());
  Frames(2);
  EXPECT_FALSE(silent.IsRunning());
}

TEST_F(BetterRoutineTest, StartOnAnInactiveHostRunsNothing) {
  Host& h = CreateHost("inactive");
  h.gameObject().SetActive(false);
  // Capture begins before CreateRoutine because that call also starts the run, and it is the start
  // that logs the error.
  engine::LogCapture log;
  auto routine = BetterRoutine::CreateRoutine(h, 0.25f, 0.0f, OnStart(), OnAction(), OnEnd());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // the engine refuses the routine
  Frames(3);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_FALSE(routine->IsRunning());
}

}  // namespace
}  // namespace kit_test
