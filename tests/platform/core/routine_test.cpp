/*
 * Steps an engine by fixed frame times and checks when coroutine routines resume, how they are
 * stopped and what a thrown exception does to them. The coroutine bodies write entries such as
 * "r.frame@3" to the fixture's journal, and a FrameProbe in a body adds one more when its frame is
 * destroyed, so a single ordered list shows resumption, teardown and component callbacks together.
 * SetUp runs one frame, so a test body begins at frame count 1 and the expected numbers count on
 * from there. Take empties the journal, which is why tests call it just before the part they
 * judge.
 */
#include "platform/core/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/recorder.h"
#include "platform/core/time.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tags an entry with the current frame count, so "r.begin" in frame 1 becomes "r.begin@1".
std::string At(std::string_view what, const Time& time) {
  return std::string(what) + "@" + std::to_string(time.frameCount);
}

// Notes its start, then every frame it is resumed in, for `frames` frames.
Routine CountFrames(Journal& journal, const Time& time, int frames) {
  // Being a local of the coroutine, the probe lives in its frame: its destructor writes whether
  // the body runs to its end, throws or is destroyed while suspended. After a normal end its entry
  // follows "r.end".
  FrameProbe probe{journal, "r"};
  journal.push_back(At("r.begin", time));
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    journal.push_back(At("r.frame", time));
  }
  journal.push_back(At("r.end", time));
}

// Has no end of its own, so it goes away only when something stops it; the number of "r.tick"
// entries tells how many frames it was resumed in.
Routine Forever(Journal& journal, const Time& time) {
  FrameProbe probe{journal, "r"};
  for (;;) {
    co_await NextFrame();
    journal.push_back(At("r.tick", time));
  }
}

enum class Clock { Game, Real };

// Carries no FrameProbe, so the single entry it can write is "r.resumed", and an empty journal
// means the wait is still pending.
Routine WaitThenNote(Journal& journal, Clock clock, float seconds) {
  if (clock == Clock::Game) {
    co_await WaitForSeconds{seconds};
  } else {
    co_await WaitForSecondsRealtime{seconds};
  }
  journal.push_back("r.resumed");
}

// With `frames` at 0 the loop never waits and the body runs straight through, which lets the tests
// nest a routine that does not suspend.
Routine Inner(Journal& journal, const Time& time, int frames) {
  FrameProbe probe{journal, "inner"};
  for (int i = 0; i < frames; ++i)
    co_await NextFrame();
  journal.push_back(At("inner.end", time));
}

// "outer.after" marks the frame in which control comes back from Inner. The extra NextFrame behind
// it shows that the caller can go on waiting by itself after a nested routine.
Routine Outer(Journal& journal, const Time& time, int innerFrames) {
  FrameProbe probe{journal, "outer"};
  journal.push_back(At("outer.begin", time));
  co_await Inner(journal, time, innerFrames);
  journal.push_back(At("outer.after", time));
  co_await NextFrame();
  journal.push_back(At("outer.end", time));
}

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    owner = &Record(Create("owner"), "owner");
    owner->recordFrames = false;
    Step();  // past the owner's Start
    // Drops the owner's creation and Start entries, so the tests see only what they cause
    // themselves.
    Take();
  }
  const Time& time() { return engine.GetTime(); }
  bool Running(RoutineHandle h) { return engine.Routines().IsRunning(h); }

  Recorder* owner = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Resumption

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  const RoutineHandle h = owner->StartRoutine(CountFrames(journal, time(), 2));

  EXPECT_TRUE(h);
  EXPECT_TRUE(Running(h));
  EXPECT_THAT(Take(), ElementsAre("r.begin@1"));
}

// With 0 frames no wait is reached, so the body and its teardown both happen inside the
// StartRoutine call. The handle is still valid, which separates "started and already finished"
// from "refused".
TEST_F(RoutineTest, RoutineWithoutAWaitFinishesInsideStartRoutine) {
  const RoutineHandle h = owner->StartRoutine(CountFrames(journal, time(), 0));

  EXPECT_TRUE(h);
  EXPECT_FALSE(Running(h));
  EXPECT_THAT(Take(), ElementsAre("r.begin@1", "r.end@1", "r.frame destroyed"));
  EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameAfterEveryUpdateAndBeforeLateUpdate) {
  owner->recordFrames = true;
  Record(Create("other"), "other");
  Take();
  bool started = false;
  owner->onUpdate = [&](Recorder& self) {
    // The exchange lets only the first Update start a routine; without it every later frame would
    // add another one.
    if (!std::exchange(started, true)) self.StartRoutine(CountFrames(journal, time(), 1));
  };
  Step();
  // The routine starts in the middle of owner's Update in frame 2, so "r.begin@2" lands before
  // "other.Update". Its NextFrame is not satisfied by frame 2 itself, even though LateUpdate is
  // still to come.
  EXPECT_THAT(Take(), ElementsAre("other.Start", "owner.Update", "r.begin@2", "other.Update",
                                  "owner.LateUpdate", "other.LateUpdate"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("owner.Update", "other.Update", "r.frame@3", "r.end@3", "r.frame destroyed",
                                  "owner.LateUpdate", "other.LateUpdate"));
}

TEST_F(RoutineTest, ResumesAtMostOncePerFrame) {
  owner->StartRoutine(CountFrames(journal, time(), 3));
  // Two frames more than the three waits need: the routine ends in frame 4 and the surplus frames
  // must add nothing.
  Step(5);
  EXPECT_THAT(Take(), ElementsAre("r.begin@1", "r.frame@2", "r.frame@3", "r.frame@4", "r.end@4",
                                  "r.frame destroyed"));
}

TEST_F(RoutineTest, TimedWaitsFollowTheirClock) {
  struct Case {
    const char* name;
    Clock clock;
    float seconds;
    float scale;
    int frames;
    bool resumed;
  };
  // At 60 frames a second, 54 frames are 0.9 s and 66 are 1.1 s, which stay clear of the 1 s mark
  // on both sides so that rounding cannot decide a case. At double speed 36 frames make 1.2 game
  // seconds, while 54 frames remain 0.9 real seconds. A wait of zero still suspends until the next
  // frame.
  const Case cases[] = {
      {"game time, not yet due", Clock::Game, 1.0f, 1.0f, 54, false},
      {"game time, due", Clock::Game, 1.0f, 1.0f, 66, true},
      {"game time, frozen", Clock::Game, 1.0f, 0.0f, 180, false},
      {"game time, double speed", Clock::Game, 1.0f, 2.0f, 36, true},
      {"real time, frozen game time", Clock::Real, 1.0f, 0.0f, 66, true},
      {"real time, double speed, not yet due", Clock::Real, 1.0f, 2.0f, 54, false},
      {"zero game seconds, same frame", Clock::Game, 0.0f, 1.0f, 0, false},
      {"zero game seconds, next frame", Clock::Game, 0.0f, 1.0f, 1, true},
      {"zero real seconds, next frame", Clock::Real, 0.0f, 0.0f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the engine so that it outlives it: the recorder still writes here while the
    // engine shuts down.
    Journal local;
    Engine fresh;
    Recorder& r = fresh.GetScene().CreateObject("o").AddComponent<Recorder>("o", local);
    r.recordFrames = false;
    // A frozen second first, so that game time and real time no longer agree when the wait begins.
    fresh.SetTimeScale(0);
    // Afterwards real time is about 1 s ahead of game time. A real wait of 1 s that took its start
    // from the game clock would count as due at once, and a game wait started from the real clock
    // would still be pending after 66 frames.
    fresh.StepFrames(60, kFrame);
    fresh.SetTimeScale(c.scale);
    r.StartRoutine(WaitThenNote(local, c.clock, c.seconds));
    fresh.StepFrames(c.frames, kFrame);
    EXPECT_EQ(Count(local, "r.resumed"), c.resumed ? 1 : 0);
  }
}

TEST_F(RoutineTest, GameTimeWaitResumesOnceTheScaleIsBack) {
  owner->StartRoutine(WaitThenNote(journal, Clock::Game, 1.0f));
  engine.SetTimeScale(0);
  // These 120 frames add no game time, so the full second is still to be waited for. The later 0.9
  // s (54 frames) leaves it short and the next 0.2 s (12 frames) carries it past, to 1.1 s.
  StepSeconds(2.0);
  ASSERT_THAT(Take(), IsEmpty());

  engine.SetTimeScale(1);
  StepSeconds(0.9);
  EXPECT_THAT(Take(), IsEmpty());
  StepSeconds(0.2);
  EXPECT_THAT(Take(), ElementsAre("r.resumed"));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameTheConditionHoldsAndSkipsTheWaitIfItAlreadyDoes) {
  bool ready = false;
  // The flag is taken by reference, so the suspended routine sees the test change it later. A copy
  // would keep the value from the start and never become true.
  auto waitFor = [](Journal& j, const Time& t, const bool& flag) -> Routine {
    co_await WaitUntil{[&flag] { return flag; }};
    j.push_back(At("r.resumed", t));
  };
  owner->StartRoutine(waitFor(journal, time(), ready));
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());

  ready = true;
  Step(2);
  // Frames 2 to 4 test the condition in vain; the flag is set before frame 5, which is therefore
  // the first to find it true. Frame 6 adds nothing, since the routine has ended.
  EXPECT_THAT(Take(), ElementsAre("r.resumed@5"));

  owner->StartRoutine(waitFor(journal, time(), ready));
  EXPECT_THAT(Take(), ElementsAre("r.resumed@6"));
}

TEST_F(RoutineTest, CallerContinuesInTheFrameTheNestedRoutineEnds) {
  owner->StartRoutine(Outer(journal, time(), 2));
  Step(4);
  // Inner waits through frames 2 and 3. Its frame is destroyed before Outer goes on, and Outer
  // goes on in frame 3 rather than a frame later; its own wait then ends in frame 4.
  EXPECT_THAT(Take(), ElementsAre("outer.begin@1", "inner.end@3", "inner.frame destroyed", "outer.after@3",
                                  "outer.end@4", "outer.frame destroyed"));
}

TEST_F(RoutineTest, NestedRoutineWithoutAWaitDoesNotSuspendItsCaller) {
  owner->StartRoutine(Outer(journal, time(), 0));
  EXPECT_THAT(Take(), ElementsAre("outer.begin@1", "inner.end@1", "inner.frame destroyed", "outer.after@1"));
}

// ---------------------------------------------------------------------------------------------
// Stopping

TEST_F(RoutineTest, StopRoutineEndsItAtOnceAndDestroysEveryFrameOfIt) {
  const RoutineHandle plain = owner->StartRoutine(CountFrames(journal, time(), 5));
  const RoutineHandle nested = owner->StartRoutine(Outer(journal, time(), 5));
  Step();
  Take();

  owner->StopRoutine(nested);
  // Teardown goes from the innermost frame outwards, so a nested routine never outlives the caller
  // whose references it may hold.
  EXPECT_THAT(Take(), ElementsAre("inner.frame destroyed", "outer.frame destroyed"));
  EXPECT_TRUE(Running(plain));
  owner->StopRoutine(plain);
  EXPECT_THAT(Take(), ElementsAre("r.frame destroyed"));
  EXPECT_FALSE(Running(plain));
  EXPECT_FALSE(Running(nested));

  // Six frames exceed the waits either routine had left, so a resumption that survived the stop
  // would show up here.
  Step(6);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
  Recorder& other = Record(Create("other"), "other");
  other.recordFrames = false;
  const RoutineHandle mine = owner->StartRoutine(Forever(journal, time()));
  const RoutineHandle theirs = other.StartRoutine(Forever(journal, time()));
  Take();

  owner->StopAllRoutines();
  EXPECT_FALSE(Running(mine));
  EXPECT_TRUE(Running(theirs));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
  struct Case {
    const char* name;
    std::function<void(Scene&, GameObject& parent, GameObject& object, Recorder&)> act;
    int ticksAfter;  // over the three frames after the act
  };
  const Case cases[] = {
      {"object deactivated", [](Scene&, GameObject&, GameObject& o, Recorder&) { o.SetActive(false); }, 0},
      {"parent deactivated", [](Scene&, GameObject& p, GameObject&, Recorder&) { p.SetActive(false); }, 0},
      // Destroyed objects stay in play to the end of the frame, routine phase included.
      {"object destroyed", [](Scene& s, GameObject&, GameObject& o, Recorder&) { s.Destroy(o); }, 1},
      {"component destroyed", [](Scene& s, GameObject&, GameObject&, Recorder& r) { s.Destroy(r); }, 1},
      {"component disabled", [](Scene&, GameObject&, GameObject&, Recorder& r) { r.SetEnabled(false); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = Create("parent");
    GameObject& object = Create("object", &parent);
    Recorder& r = Record(object, "o");
    r.recordFrames = false;
    const RoutineHandle h = r.StartRoutine(Forever(journal, time()));
    Step();
    Take();

    c.act(scene(), parent, object, r);
    Step(3);

    const Journal j = Take();
    // Filtering for "r.tick" leaves out the recorder's own callbacks, such as OnDisable, which
    // differ from case to case. A destroyed object or component gives one tick, in the frame that
    // finishes its destruction.
    EXPECT_EQ(static_cast<int>(Only(j, "r.tick").size()), c.ticksAfter);
    const bool stopped = c.ticksAfter < 3;
    EXPECT_EQ(Count(j, "r.frame destroyed"), stopped ? 1 : 0);
    EXPECT_EQ(Running(h), !stopped);
    // The routine of the disabled component is still running and would tick into the journal of
    // whatever follows, so it is stopped by hand.
    if (!stopped) engine.Routines().Stop(h);
  }
}

TEST_F(RoutineTest, ReactivatedObjectDoesNotRestartAStoppedRoutine) {
  GameObject& object = owner->gameObject();
  const RoutineHandle h = owner->StartRoutine(Forever(journal, time()));
  object.SetActive(false);
  object.SetActive(true);
  Step(2);
  EXPECT_FALSE(Running(h));
  // OnDisable runs before the routine's frame is destroyed, and both happen inside
  // SetActive(false). There is no "r.tick", as the routine was stopped before a frame was stepped.
  EXPECT_THAT(Take(), ElementsAre("owner.OnDisable", "r.frame destroyed", "owner.OnEnable"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectRunsOnToItsNextWaitThenStops) {
  auto body = [](Journal& j, Component& self) -> Routine {
    FrameProbe probe{j, "r"};
    co_await NextFrame();
    j.push_back("r.before");
    // The body is running at this point, and a coroutine frame may only be destroyed while
    // suspended. The stop therefore takes effect at the next wait, after "r.after" has been
    // written.
    self.gameObject().SetActive(false);
    j.push_back("r.after");
    co_await NextFrame();
    j.push_back("r.never");
  };
  const RoutineHandle h = owner->StartRoutine(body(journal, *owner));
  Step(3);

  EXPECT_THAT(Take(), ElementsAre("r.before", "owner.OnDisable", "r.after", "r.frame destroyed"));
  EXPECT_FALSE(Running(h));
}

TEST_F(RoutineTest, RoutineStoppedByItsOwnWaitConditionIsNotResumed) {
  auto body = [](Journal& j, Component& self) -> Routine {
    FrameProbe probe{j, "r"};
    co_await WaitUntil{[&self] {
      // The condition is false in frames 1 and 2. In frame 3 it deactivates its own object and
      // then returns true, so the engine must notice the stop after the call instead of trusting
      // the result.
      if (self.time().frameCount < 3) return false;
      self.gameObject().SetActive(false);
      return true;
    }};
    j.push_back("r.resumed");
  };
  const RoutineHandle h = owner->StartRoutine(body(journal, *owner));
  Step(3);

  EXPECT_THAT(Take(), ElementsAre("owner.OnDisable", "r.frame destroyed"));
  EXPECT_FALSE(Running(h));
}

// ---------------------------------------------------------------------------------------------
// Failures

Routine ThrowAt(Journal& journal, int waitsBefore) {
  FrameProbe probe{journal, "r"};
  for (int i = 0; i < waitsBefore; ++i)
    co_await NextFrame();
  throw std::runtime_error("brakes failed");
}

// The condition passes its first test (inside the routine) and throws on the next, which the
// engine makes in its routine phase.
Routine ThrowInCondition(Journal& journal) {
  FrameProbe probe{journal, "r"};
  // A local of the coroutine frame, so it keeps its value between the tests of the condition: the
  // one inside StartRoutine makes it 1, the one in the next frame makes it 2 and throws.
  int checks = 0;
  co_await WaitUntil{[&checks]() -> bool {
    if (++checks == 2) throw std::runtime_error("brakes failed");
    return false;
  }};
  journal.push_back("r.continued");
}

// A caller that went on after the failure would write "caller.continued", which the expected list
// does not contain.
Routine CallsAThrower(Journal& journal) {
  FrameProbe probe{journal, "caller"};
  co_await ThrowAt(journal, 1);
  journal.push_back("caller.continued");
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAsAnErrorAndEndsTheWholeRoutine) {
  struct Case {
    const char* name;
    std::function<Routine(Journal&)> make;
    std::vector<std::string> expected;
  };
  // The caller of a failed nested routine must not go on as if it had succeeded.
  const Case cases[] = {
      {"before the first wait", [](Journal& j) { return ThrowAt(j, 0); }, {"r.frame destroyed"}},
      {"after a wait", [](Journal& j) { return ThrowAt(j, 2); }, {"r.frame destroyed"}},
      {"in a WaitUntil condition", [](Journal& j) { return ThrowInCondition(j); }, {"r.frame destroyed"}},
      {"in a nested routine",
       [](Journal& j) { return CallsAThrower(j); },
       {"r.frame destroyed", "caller.frame destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RoutineHandle bystander = owner->StartRoutine(Forever(journal, time()));
    // Must exist before StartRoutine, because in the first case the exception is thrown inside
    // that call.
    LogCapture log;
    const RoutineHandle h = owner->StartRoutine(c.make(journal));
    Step(3);

    EXPECT_EQ(log.Count(LogLevel::Error, "brakes failed"), 1);
    EXPECT_FALSE(Running(h));
    Journal j = Take();
    std::erase_if(j, [](const std::string& e) { return e.find("r.tick") != std::string::npos; });
    EXPECT_EQ(j, c.expected);
    EXPECT_TRUE(Running(bystander)) << "other routines go on";
    // Stopped only after the comparison: its probe is also labelled "r" and would add a second
    // "r.frame destroyed" to the list.
    owner->StopRoutine(bystander);
    Take();
  }
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectIsRefusedWithAnError) {
  GameObject& object = owner->gameObject();
  object.SetActive(false);
  Take();
  const int before = engine.Routines().Count();
  LogCapture log;

  // Calling CountFrames only creates the routine; its body begins in StartRoutine. A refusal thus
  // leaves neither "r.begin" nor a probe entry, since the probe was never constructed.
  const RoutineHandle h = owner->StartRoutine(CountFrames(journal, time(), 1));

  EXPECT_FALSE(h);
  EXPECT_EQ(log.Count(LogLevel::Error, "owner"), 1);
  EXPECT_EQ(engine.Routines().Count(), before);
  EXPECT_THAT(Take(), IsEmpty()) << "the body must not run";
}

TEST_F(RoutineTest, StartRoutineOnADisabledComponentOfAnActiveObjectRuns) {
  owner->SetEnabled(false);
  Take();
  const RoutineHandle h = owner->StartRoutine(CountFrames(journal, time(), 1));
  Step();
  EXPECT_THAT(Take(), ElementsAre("r.begin@1", "r.frame@2", "r.end@2", "r.frame destroyed"));
  EXPECT_FALSE(Running(h));
}

}  // namespace
}  // namespace engine::testing
