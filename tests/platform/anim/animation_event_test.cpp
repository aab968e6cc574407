// Animation events: which fire in a frame, in which order, at exact times, across loop wraps and
// long frames, at state entry, on leaving a state, and when a handler changes the animator.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace engine::testing::anim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnimationEventTest : public AnimatorTest {
 protected:
  // The base constructor has already created the recorder. An event whose name is missing here is
  // not recorded, so a new name in a test on the runner must be added to this list. "nobody" is
  // left out on purpose for the test of unreceived events.
  AnimationEventTest() {
    recorder->Listen({"a",      "b",    "c",         "d",        "e1",    "e2",     "late",
                      "early",  "tick", "done",      "start",    "first", "second", "b-start",
                      "a-half", "mid",  "idle-step", "run-step", "arg",   "upper"});
  }
  Animator& Single(std::shared_ptr<const Motion> motion, bool loop) {
    AnimatorControllerBuilder b;
    b.AddFloat("runBlend");
    b.AddState("S", std::move(motion)).Loop(loop);
    return AddAnimator(Build(b));
  }
  // The frames are the fixture engine's own count, in which the first Step is frame 1. A name
  // received twice in one frame appears twice.
  std::vector<int64_t> FramesOf(std::string_view name) const {
    std::vector<int64_t> out;
    for (const Received& r : recorder->received) {
      if (r.name == name) out.push_back(r.frame);
    }
    return out;
  }
};

// ---------------------------------------------------------------------------------------------
// Within one frame

TEST_F(AnimationEventTest, EventsPassedInOneFrameFireOnceEachInTimeOrder) {
  auto clip = Clip(1.0f);
  // Added out of time order, so the expected order can't come from the order of insertion. The
  // first frame covers 0 to 0.25 s and passes a, b and c. "d" at 0.6 s falls in frame 3, which
  // runs from 0.5 to 0.75 s.
  clip->Event(0.15f, "c").Event(0.05f, "a").Event(0.1f, "b").Event(0.6f, "d");
  clip->Event(0.8f, "e1").Event(0.8f, "e2");  // same time: the order they were added in
  Single(clip, false);

  Step();
  EXPECT_THAT(recorder->NamesInFrame(1), ElementsAre("a", "b", "c"));
  Step(7);
  EXPECT_THAT(recorder->Names(), ElementsAre("a", "b", "c", "d", "e1", "e2"));
  EXPECT_THAT(FramesOf("d"), ElementsAre(3));
}

TEST_F(AnimationEventTest, EventExactlyAtTheTimeAFrameReachesFiresInThatFrameOnly) {
  struct Case {
    const char* label;
    float length;
    bool normalized;
    float time;
    int64_t frame;  // 0.25 s frames
  };
  // Normalized times are fractions of the clip: 0.25 of 2 s is 0.5 s, the end of frame 2. The
  // values are exact in binary, so a frame lands on the event's time with no rounding to either
  // side.
  const Case cases[] = {
      {"0.5 s of a 1 s clip", 1.0f, false, 0.5f, 2},
      {"1 s of a 2 s clip", 2.0f, false, 1.0f, 4},
      {"normalized 0.25 of a 2 s clip", 2.0f, true, 0.25f, 2},
      {"normalized 0.75 of a 1 s clip", 1.0f, true, 0.75f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new engine per case starts the frame count at zero again, so the expected frames need no
    // offset. The controller is kept by the fixture and outlives this engine, whose animator
    // points to it.
    Engine local;
    GameObject& object = local.GetScene().CreateObject("pad");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"hit"});
    auto clip = Clip(c.length);
    c.normalized ? clip->EventAtNormalizedTime(c.time, "hit") : clip->Event(c.time, "hit");
    AnimatorControllerBuilder b;
    b.AddState("S", clip);
    const AnimatorController& controller = Build(b);
    object.AddComponent<Animator>(&controller);
    local.StepFrames(12, kFrame);
    // Twelve frames last 3 s, longer than the clips, so an event fired again in the frame that
    // starts at its time would show up as a second record.
    ASSERT_EQ(heard.received.size(), 1u);
    EXPECT_EQ(heard.received[0].frame, c.frame);
  }
}

TEST_F(AnimationEventTest, EventsOfAllLayersFireInTheOrderTheyOccurWithinTheFrame) {
  auto base = Clip(1.0f);
  base->Event(0.2f, "a");
  auto top = Clip(1.0f);
  top->Event(0.1f, "upper");
  AnimatorControllerBuilder b;
  // The upper layer's event is at 0.1 s and the base layer's at 0.2 s. Firing layer by layer would
  // give "a" first, so the expected order shows that the layers' events are merged by time.
  const int upper = b.AddLayer("Upper", 0.0f);  // events fire whatever the weight
  b.AddState("Base", base);
  b.AddState("Top", top, upper);
  AddAnimator(Build(b));
  Step();
  EXPECT_THAT(recorder->Names(), ElementsAre("upper", "a"));
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(AnimationEventTest, LoopingStateFiresEveryCycleIncludingEventsPassedByWrapping) {
  auto clip = Clip(1.0f);
  clip->Event(0.9f, "late").Event(0.1f, "early");
  Single(clip, true);
  Step(7, 0.125f);  // to 0.875
  Step(1, 0.25f);   // 0.875 -> 1.125: over the end and back past the start
  Step(8, 0.125f);  // to 2.125

  // Frame 8 passes "late" at 0.9 and then "early" at 1.1, so sorting by time within the clip would
  // give the wrong order. The last eight frames pass them again at 1.9 and 2.1.
  EXPECT_THAT(recorder->NamesInFrame(8), ElementsAre("late", "early"));
  EXPECT_THAT(recorder->Names(), ElementsAre("early", "late", "early", "late", "early"));
}

TEST_F(AnimationEventTest, FrameLongerThanACycleFiresEachEventAtMostOnceInTheOrderFirstPassed) {
  auto clip = Clip(1.0f);
  clip->Event(0.25f, "a").Event(0.75f, "b");
  Animator& a = Single(clip, true);
  a.SetUpdateMode(AnimatorUpdateMode::Unscaled);  // unscaled frames are not capped
  Step(1, 0.5f);                                  // 0 -> 0.5
  // This frame passes b at 0.75, a at 1.25, b at 1.75, a at 2.25 and b at 2.75. The repeats are
  // dropped and the first passing of each sets the order. The next frame passes a at 3.25 as
  // usual.
  Step(1, 2.6f);                                  // 0.5 -> 3.1: b, then a, each once
  Step(1, 0.25f);                                 // 3.1 -> 3.35

  EXPECT_THAT(recorder->NamesInFrame(2), ElementsAre("b", "a"));
  EXPECT_THAT(recorder->Names(), ElementsAre("a", "b", "a", "a"));
}

TEST_F(AnimationEventTest, EventAtTheStartOrEndOfALoopFiresAtEveryWrap) {
  struct Case {
    float time;
    std::vector<int64_t> frames;  // 0.25 s frames on a 1 s loop
  };
  // An event at 0 also fires on entry, in frame 1, while an event at the end has to wait for the
  // first wrap in frame 4.
  for (const Case& c : {Case{0.0f, {1, 4, 8}}, Case{1.0f, {4, 8}}}) {
    SCOPED_TRACE(c.time);
    recorder->received.clear();
    GameObject& object = scene().CreateObject("loop");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"tick"});
    auto clip = Clip(1.0f);
    clip->EventAtNormalizedTime(c.time, "tick");
    AnimatorControllerBuilder b;
    b.AddState("S", clip).Loop();
    AddAnimator(Build(b), &object);
    // Both cases run in the fixture's engine, so the second starts at frame 8. Subtracting the
    // starting frame makes the two lists comparable.
    const int64_t before = Frame();
    Step(8);
    std::vector<int64_t> frames;
    for (const Received& r : heard.received)
      frames.push_back(r.frame - before);
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(AnimationEventTest, StateThatDoesNotLoopFiresItsEndEventOnce) {
  auto clip = Clip(1.0f);
  clip->EventAtNormalizedTime(1.0f, "done");
  Single(clip, false);
  // The clip's length is reached in frame 4. The eight frames after it cover two more lengths, in
  // which a second firing would show.
  Step(12);
  EXPECT_THAT(FramesOf("done"), ElementsAre(4));
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving states

TEST_F(AnimationEventTest, EventAtTheEntryTimeFiresInTheStatesFirstFrame) {
  auto first = Clip(1.0f);
  first->Event(0.0f, "start");
  auto other = Clip(1.0f);
  other->Event(0.0f, "b-start").EventAtNormalizedTime(0.5f, "mid");
  AnimatorControllerBuilder b;
  b.AddTrigger("go");
  b.AddState("First", first).Loop();
  b.AddState("Other", other);
  b.AddTransition("First", "Other").WhenTrigger("go");
  Animator& a = AddAnimator(Build(b));

  Step();
  EXPECT_THAT(FramesOf("start"), ElementsAre(1)) << "default state";
  a.SetTrigger("go");
  Step();
  EXPECT_THAT(FramesOf("b-start"), ElementsAre(2)) << "entered by a transition in this frame";
  // "Other" is already playing here, so a second "b-start" shows that Play restarts the state and
  // counts as a new entry.
  a.Play("Other");
  Step();
  EXPECT_THAT(FramesOf("b-start"), ElementsAre(2, 3)) << "entered by Play";
  a.Play("Other", 0, 0.5f);
  Step();
  EXPECT_THAT(FramesOf("mid"), ElementsAre(4)) << "entered by Play at the event's time";
}

TEST_F(AnimationEventTest, InstantTransitionEndsTheLeftStatesEventsWhileACrossFadeKeepsThem) {
  struct Case {
    float duration;
    std::vector<std::string> names;
  };
  // A has reached 0.25 s when the trigger is set, with its event still ahead at 0.5 s. With no
  // duration A is left before it gets there. With a fade of 0.5 A plays on beneath B and still
  // reaches it, after B's start event.
  for (const Case& c : {Case{0.0f, {"b-start"}}, Case{0.5f, {"b-start", "a-half"}}}) {
    SCOPED_TRACE(c.duration);
    Engine local;
    GameObject& object = local.GetScene().CreateObject("runner");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"a-half", "b-start"});
    auto from = Clip(1.0f);
    from->Event(0.5f, "a-half");
    auto to = Clip(1.0f);
    to->Event(0.0f, "b-start");
    AnimatorControllerBuilder b;
    b.AddTrigger("go");
    b.AddState("A", from);
    b.AddState("B", to);
    b.AddTransition("A", "B").WhenTrigger("go").Duration(c.duration);
    const AnimatorController& controller = Build(b);
    Animator& a = object.AddComponent<Animator>(&controller);
    local.Step(kFrame);  // A at 0.25
    a.SetTrigger("go");
    local.StepFrames(4, kFrame);
    EXPECT_EQ(heard.Names(), c.names);
  }
}

// ---------------------------------------------------------------------------------------------
// Handlers acting on the animator

TEST_F(AnimationEventTest, HandlerThatPlaysAnotherStateDropsTheRestOfThatStatesEvents) {
  auto from = ArmAt(1.0f);
  from->Event(0.1f, "first").Event(0.2f, "second");
  auto to = ArmAt(7.0f);
  to->Event(0.0f, "b-start");
  AnimatorControllerBuilder b;
  b.AddState("A", from);
  b.AddState("B", to);
  Animator& a = AddAnimator(Build(b));
  // Play is called from inside the event, while the animator is still working through the frame.
  // "second" at 0.2 s lies in that same frame and must be dropped, and B's own start event waits
  // for the next frame.
  recorder->onMessage = [&a](const Received& r) {
    if (r.name == "first") a.Play("B");
  };

  Step();
  EXPECT_THAT(recorder->Names(), ElementsAre("first"));
  EXPECT_EQ(StateName(a), "B");
  EXPECT_EQ(arm->transform().LocalPosition().x, 7.0f) << "the pose is of the state playing after the events";
  Step();
  EXPECT_THAT(recorder->Names(), ElementsAre("first", "b-start"));
}

TEST_F(AnimationEventTest, HandlerThatHaltsTheAnimatorDropsTheRestOfTheEventsAndThePose) {
  struct Case {
    const char* label;
    std::function<void(Animator&)> halt;
  };
  const Case cases[] = {
      {"disable", [](Animator& a) { a.SetEnabled(false); }},
      {"stop", [](Animator& a) { a.Stop(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Engine local;
    GameObject& object = local.GetScene().CreateObject("runner");
    GameObject& limb = object.CreateChild("Body");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"first", "second"});
    auto clip = Clip(1.0f);
    clip->PositionKey("Body", 0.0f, Vector3(5, 0, 0)).Event(0.1f, "first").Event(0.2f, "second");
    AnimatorControllerBuilder b;
    b.AddState("A", clip);
    const AnimatorController& controller = Build(b);
    Animator& a = object.AddComponent<Animator>(&controller);
    // The handler halts the animator at 0.1 s, before "second" is sent and before the pose is
    // written. The limb therefore stays at 0 instead of moving to the clip's 5, and the two later
    // frames change nothing.
    heard.onMessage = [&](const Received&) { c.halt(a); };
    local.StepFrames(3, kFrame);
    EXPECT_EQ(heard.Names(), std::vector<std::string>{"first"});
    EXPECT_EQ(limb.transform().LocalPosition().x, 0.0f);
  }
}

TEST_F(AnimationEventTest, EventArgumentsReachTheHandler) {
  auto clip = Clip(1.0f);
  // All four times lie inside the first 0.25 s frame, so one Step delivers them in the order of
  // the checks below. The event added without an argument arrives as the variant's empty
  // alternative.
  clip->Event(0.05f, "arg", 7)
      .Event(0.1f, "arg", 0.5f)
      .Event(0.15f, "arg", std::string("left"))
      .Event(0.2f, "arg");
  Single(clip, false);
  Step();
  ASSERT_EQ(recorder->received.size(), 4u);
  EXPECT_EQ(recorder->received[0].argument, MessageArg(7));
  EXPECT_EQ(recorder->received[1].argument, MessageArg(0.5f));
  EXPECT_EQ(recorder->received[2].argument, MessageArg(std::string("left")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(recorder->received[3].argument));
}

TEST_F(AnimationEventTest, EventThatNoComponentReceivesIsLoggedOnce) {
  auto clip = Clip(0.5f);
  clip->Event(0.1f, "nobody");
  Single(clip, true);
  Step(8);
  // The clip loops every 0.5 s, so eight frames pass the event four times, at 0.1, 0.6, 1.1 and
  // 1.6 s, yet one warning is expected. The first count takes in warnings of other kinds too, and
  // the second ties the one found to this event's name.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'nobody'"), 1);
  EXPECT_THAT(recorder->received, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Blends

TEST_F(AnimationEventTest, BlendFiresTheEventsOfItsHeavierChild) {
  struct Case {
    float blend;
    const char* fired;
  };
  // At 0.5 both children weigh the same and the one added first, idle, is expected to win.
  for (const Case c : {Case{0.4f, "idle-step"}, Case{0.5f, "idle-step"}, Case{0.6f, "run-step"}}) {
    SCOPED_TRACE(c.blend);
    recorder->received.clear();
    auto idle = Clip(1.0f);
    idle->EventAtNormalizedTime(0.1f, "idle-step");
    auto run = Clip(0.5f);
    run->EventAtNormalizedTime(0.1f, "run-step");
    auto tree = std::make_shared<BlendTree1D>("runBlend");
    tree->Add(idle, 0.0f).Add(run, 1.0f);
    AnimatorControllerBuilder b;
    b.AddFloat("runBlend");
    b.AddState("S", tree);
    const AnimatorController& controller = Build(b);
    Animator& a = root->AddComponent<Animator>(&controller);
    a.SetFloat("runBlend", c.blend);
    // One frame is enough: even at the longer clip's 1 s length, 0.25 s goes past the normalized
    // time 0.1.
    Step();
    EXPECT_THAT(recorder->Names(), ElementsAre(c.fired));
    // The cases share the runner and its recorder, so an animator left in place would send its
    // events into the next case. Anything received during the extra Step is cleared when that case
    // begins.
    scene().Destroy(a);
    Step();
  }
}

// Which child is heavier follows the blend's parameters from one frame to the next, also for a
// blend inside a blend.
TEST_F(AnimationEventTest, NestedBlendFiresTheChildThatIsHeavierInEachFrame) {
  auto idle = Clip(1.0f);
  idle->EventAtNormalizedTime(0.1f, "idle-step");
  auto run = Clip(1.0f);
  run->EventAtNormalizedTime(0.1f, "run-step");
  auto inner = std::make_shared<BlendTree1D>("runBlend");
  inner->Add(idle, 0.0f).Add(run, 1.0f);
  auto outer = std::make_shared<BlendTree1D>("upperBlend");
  // With every clip 1 s long, a change of weights doesn't alter the cycle's length, so four frames
  // stay one cycle and the events fall in frames 1, 5, 9 and 13.
  outer->Add(inner, 0.0f).Add(Clip(1.0f), 1.0f);  // the quiet child has no events
  AnimatorControllerBuilder b;
  b.AddFloat("runBlend").AddFloat("upperBlend");
  b.AddState("S", outer).Loop();
  Animator& a = AddAnimator(Build(b));

  Step(4);  // the first cycle, at rest
  a.SetFloat("runBlend", 0.75f);
  Step(4);
  // The quiet child now outweighs the inner blend, so frame 9 passes 0.1 without an event even
  // though run is still the heavier child inside.
  a.SetFloat("upperBlend", 0.75f);
  Step(4);
  // The inner blend is heavier again and runBlend is still 0.75, so frame 13 fires "run-step" and
  // not "idle-step".
  a.SetFloat("upperBlend", 0.25f);
  Step(4);
  EXPECT_THAT(recorder->Names(), ElementsAre("idle-step", "run-step", "run-step"));
  EXPECT_THAT(FramesOf("run-step"), ElementsAre(5, 13));
}

}  // namespace
}  // namespace engine::testing::anim
