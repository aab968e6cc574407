/*
 * Checks the handlers a component registers under a name and the ways to reach them: later through
 * Invoke and InvokeRepeating, at once through SendMessage on an object or ReceiveMessage on one
 * component. Delayed calls follow scaled game time, so the tests move the clock with Step and
 * StepSeconds and then read the journal, where the target's handlers leave "t.Honk" and "t.Flash".
 * Moments are probed a little before and a little after they fall due, which keeps the results
 * free of rounding in the frame times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns an argument into text by trying the types one after another. Strings get quotes, so the
// text '3' cannot pass for the number 3. What matches no type gives "none", as happens for a
// message sent without an argument.
std::string Describe(const MessageArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&arg)) return std::to_string(*f);
  if (const std::string* s = std::get_if<std::string>(&arg)) return "'" + *s + "'";
  return "none";
}

// Gives each test a target that is past its Start, has two handlers and faces an empty journal.
class InvokeTest : public EngineTest {
 protected:
  void SetUp() override {
    target = &Record(Create("target"), "t");
    // Without frame entries, an empty journal means that no message ran.
    target->recordFrames = false;
    target->RegisterMessage("Honk", [this] { target->Note("Honk"); });
    target->RegisterMessage("Flash", [this] { target->Note("Flash"); });
    Step();  // past the owner's Start
    Take();
  }

  // Set by SetUp for each test. The pointer owns nothing; the recorder belongs to its object.
  Recorder* target = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Delayed invocation

TEST_F(InvokeTest, InvokeCallsTheMessageOnceAfterTheDelayInGameTime) {
  target->Invoke("Honk", 1.0f);
  EXPECT_TRUE(target->IsInvoking("Honk"));
  EXPECT_FALSE(target->IsInvoking("Flash"));

  // 0.9 s stops short of the 1 s delay, and the further 0.2 s carries the clock past it.
  StepSeconds(0.9);
  EXPECT_THAT(Take(), IsEmpty());
  StepSeconds(0.2);
  EXPECT_THAT(Take(), ElementsAre("t.Honk"));
  EXPECT_FALSE(target->IsInvoking("Honk"));
  StepSeconds(2.0);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(InvokeTest, InvokeWaitsWhileTimeScaleIsZero) {
  target->Invoke("Honk", 1.0f);
  engine.SetTimeScale(0);
  StepSeconds(3.0);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(target->IsInvoking("Honk"));

  engine.SetTimeScale(1);
  // The three seconds at scale zero counted for nothing, so the whole 1 s delay has to pass from
  // here.
  StepSeconds(1.1);
  EXPECT_THAT(Take(), ElementsAre("t.Honk"));
}

TEST_F(InvokeTest, InvokedMessageRunsAfterTheFrameUpdates) {
  target->recordFrames = true;
  // A zero delay does not call the handler on the spot: it waits for the next step and runs there
  // between Update and LateUpdate.
  target->Invoke("Honk", 0.0f);
  Step();
  EXPECT_THAT(Take(), ElementsAre("t.Update", "t.Honk", "t.LateUpdate"));
}

TEST_F(InvokeTest, InvokeRepeatingCallsAfterTheDelayAndThenEveryPeriod) {
  target->InvokeRepeating("Honk", 0.5f, 0.25f);
  // Due at 0.5, 0.75, 1.0, 1.25 and 1.5 s; 1.6 s of frames stops short of the next at 1.75.
  StepSeconds(0.4);
  EXPECT_THAT(Take(), IsEmpty());
  StepSeconds(1.2);
  EXPECT_EQ(Count(Take(), "t.Honk"), 5);
  // Unlike a single Invoke, a repeating one stays pending after it has run.
  EXPECT_TRUE(target->IsInvoking("Honk"));
}

TEST_F(InvokeTest, CancelInvokeByNameStopsOnlyThatMessageAndWithoutANameStopsAll) {
  target->Invoke("Honk", 0.5f);
  target->InvokeRepeating("Flash", 0.5f, 0.5f);
  target->CancelInvoke("Honk");
  EXPECT_FALSE(target->IsInvoking("Honk"));
  EXPECT_TRUE(target->IsInvoking("Flash"));
  StepSeconds(1.1);
  // Flash is due at 0.5 and 1.0 s, both within the 1.1 s. A Honk that survived its cancel would
  // have shown up at 0.5 s.
  EXPECT_THAT(Take(), ElementsAre("t.Flash", "t.Flash"));

  target->CancelInvoke();
  EXPECT_FALSE(target->IsInvoking("Flash"));
  StepSeconds(2.0);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(InvokeTest, RepeatingMessageCanCancelItselfFromItsHandler) {
  int calls = 0;
  target->RegisterMessage("Once", [&] {
    ++calls;
    target->CancelInvoke("Once");
  });
  // Left alone, this would run about ten times in the second. The cancel comes from inside the
  // first call, so it must also keep that call from being scheduled again.
  target->InvokeRepeating("Once", 0.1f, 0.1f);
  StepSeconds(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, InvokingAnUnknownNameLogsAnErrorAndSchedulesNothing) {
  LogCapture log;
  target->Invoke("Teleport", 0.1f);
  target->InvokeRepeating("Teleport", 0.1f, 0.1f);

  // One error for each of the two calls.
  EXPECT_EQ(log.Count(LogLevel::Error, "Teleport"), 2);
  EXPECT_FALSE(target->IsInvoking("Teleport"));
}

TEST_F(InvokeTest, InvocationsOfADestroyedComponentNeverRun) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    Recorder& r = Record(Create("doomed"), "d");
    r.recordFrames = false;
    // The handler holds a reference to r, so a call made after the teardown would reach a
    // component that no longer exists.
    r.RegisterMessage("Honk", [&r] { r.Note("Honk"); });
    r.Invoke("Honk", 0.5f);
    r.InvokeRepeating("Honk", 0.1f, 0.1f);
    if (wholeObject) {
      scene().Destroy(r.gameObject());
    } else {
      scene().Destroy(r);
    }
    Step();
    // One frame of 1/60 s reaches neither 0.1 nor 0.5 s; the full second below passes both. The
    // filter is needed only here, where the teardown adds entries of its own.
    EXPECT_THAT(Only(Take(), "Honk"), IsEmpty());
    StepSeconds(1.0);
    EXPECT_THAT(Take(), IsEmpty());
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

TEST_F(InvokeTest, SendMessageReachesEveryComponentThatHasTheNameWithItsArgument) {
  GameObject& object = Create("o");
  std::vector<std::string> heard;
  for (const char* label : {"x", "y"}) {
    Recorder& r = Record(object, label);
    // label is captured by value because the loop variable ends with each pass, while the handler
    // is called after the loop.
    r.RegisterMessage("Hit", [&heard, label](const MessageArg& arg) {
      heard.push_back(std::string(label) + ":" + Describe(arg));
    });
  }
  // Has no handler for "Hit". SendMessage still returns true, since the others on the object have
  // one.
  Record(object, "deaf");

  EXPECT_TRUE(object.SendMessage("Hit", 3));
  EXPECT_TRUE(object.SendMessage("Hit", std::string("cone")));
  EXPECT_TRUE(object.SendMessage("Hit"));
  EXPECT_THAT(heard, ElementsAre("x:3", "y:3", "x:'cone'", "y:'cone'", "x:none", "y:none"));

  heard.clear();
  EXPECT_FALSE(object.SendMessage("Miss", 1));
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(InvokeTest, SendMessageToAnInactiveObjectReachesNoOne) {
  GameObject& parent = Create("parent");
  GameObject& object = Create("o", &parent);
  int calls = 0;
  Record(object, "r").RegisterMessage("Hit", [&] { ++calls; });

  // Only the parent is switched off. The object keeps its own flag, but its state in the hierarchy
  // is what decides.
  parent.SetActive(false);
  EXPECT_FALSE(object.SendMessage("Hit"));
  EXPECT_EQ(calls, 0);

  parent.SetActive(true);
  EXPECT_TRUE(object.SendMessage("Hit"));
  // Still one call in all: the message sent during the inactive spell was dropped, not kept for
  // later.
  EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, RegisteringANameAgainReplacesItsHandler) {
  int first = 0;
  int second = 0;
  target->RegisterMessage("Beep", [&] { ++first; });
  target->RegisterMessage("Beep", [&] { ++second; });
  EXPECT_TRUE(target->ReceiveMessage("Beep"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(target->ReceiveMessage("Boop"));
}

}  // namespace
}  // namespace engine::testing
