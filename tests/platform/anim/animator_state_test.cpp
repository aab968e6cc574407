// The animator's state machine: default entry, behaviours, triggers and conditions, exit times,
// Play, time modes and misuse.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace engine::testing::anim {
namespace {

using ::testing::ElementsAre;

class AnimatorStateTest : public AnimatorTest {};

// ---------------------------------------------------------------------------------------------
// Default state and behaviours

TEST_F(AnimatorStateTest, DefaultStatesAreEnteredInTheFirstAnimationPhaseWithAnimatorStateAndLayer) {
  AnimatorControllerBuilder b;
  const int upper = b.AddLayer("Upper");
  b.AddState("Idle", Clip(1.0f)).Behaviour(RecordingBehaviour(&calls));
  b.AddState("Other", Clip(1.0f));
  b.AddState("Wave", Clip(2.0f), upper).Loop().Behaviour(RecordingBehaviour(&calls));
  Animator& a = AddAnimator(Build(b));
  Probe& probe = root->AddComponent<Probe>();
  // A count the test cannot produce, so a probe that did not run is not mistaken for one that saw
  // nothing.
  size_t seenInUpdate = 99;
  size_t seenInLateUpdate = 99;
  probe.onUpdate = [&] { seenInUpdate = calls.size(); };
  probe.onLateUpdate = [&] { seenInLateUpdate = calls.size(); };

  EXPECT_EQ(StateName(a), "Idle") << "reported before the first frame";
  EXPECT_TRUE(calls.empty()) << "entered only when the animator first advances";

  Step();

  EXPECT_EQ(seenInUpdate, 0u);
  EXPECT_EQ(seenInLateUpdate, 2u);
  // Stops before the entries are read by index. The base layer comes first, then the upper one.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "enter");
  EXPECT_EQ(calls[0].animator, &a);
  EXPECT_EQ(calls[0].state, "Idle");
  EXPECT_EQ(calls[0].layer, 0);
  // The callback reports the time of entry, before the frame advances the state.
  EXPECT_EQ(calls[0].normalizedTime, 0.0f);
  EXPECT_EQ(calls[1].state, "Wave");
  EXPECT_EQ(calls[1].layer, upper);
  const AnimatorStateInfo wave = a.GetCurrentAnimatorStateInfo(upper);
  EXPECT_EQ(wave.nameHash, AnimatorHash("Wave"));
  EXPECT_EQ(wave.length, 2.0f);
  EXPECT_TRUE(wave.loop);
  // One frame of 0.25 s on a two-second clip gives 0.125, so a state already moves on in the frame
  // it is entered.
  EXPECT_FLOAT_EQ(wave.normalizedTime, 0.125f);
}

// Counts its own entries and reports each count with its animator's object name.
class CountingBehaviour : public StateMachineBehaviour {
 public:
  // The vector is borrowed from the test and shared by all copies of the behaviour, whereas the
  // counter below belongs to one copy.
  explicit CountingBehaviour(std::vector<std::string>* seen) : seen_(seen) {}
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    seen_->push_back(animator.gameObject().Name() + " " + std::to_string(++entries_));
  }

 private:
  std::vector<std::string>* seen_;
  // If two animators shared an instance, the second one to enter would report 2 instead of 1.
  int entries_ = 0;
};

TEST_F(AnimatorStateTest, EachAnimatorHasItsOwnBehaviourInstancesAndParameters) {
  std::vector<std::string> seen;
  AnimatorControllerBuilder b;
  b.AddTrigger("go");
  b.AddState("A", Clip(1.0f)).Behaviour(CountingBehaviour(&seen));
  b.AddState("B", Clip(1.0f));
  b.AddTransition("A", "B").WhenTrigger("go");
  // One compiled controller drives both animators; what must stay separate is kept per animator.
  const AnimatorController& controller = Build(b);
  Animator& first = AddAnimator(controller);
  Animator& second = AddAnimator(controller, &scene().CreateObject("Rival"));
  Step();

  first.SetTrigger("go");
  Step();
  EXPECT_EQ(StateName(first), "B");
  EXPECT_EQ(StateName(second), "A");
  EXPECT_FALSE(second.IsTriggerSet("go"));

  // The first call comes back from B and the second starts A over from A itself. Both count as
  // entries, which gives Runner 2 and Runner 3.
  first.Play("A");
  first.Play("A");
  // Rival starts at 1 although Runner had been counted before it.
  EXPECT_THAT(seen, ElementsAre("Runner 1", "Rival 1", "Runner 2", "Runner 3"));
}

// ---------------------------------------------------------------------------------------------
// Triggers and conditions

TEST_F(AnimatorStateTest, TriggerSetInUpdateChangesStateInThatFramesAnimationPhaseAndIsConsumedOnce) {
  AnimatorControllerBuilder b;
  b.AddTrigger("run");
  b.AddState("Idle", Clip(1.0f));
  b.AddState("Run", Clip(1.0f));
  b.AddState("Sprint", Clip(1.0f));
  b.AddTransition("Idle", "Run").WhenTrigger("run");
  // Waits for the same trigger as the transition before it. If the first one did not use the
  // trigger up, the animator would run on to Sprint.
  b.AddTransition("Run", "Sprint").WhenTrigger("run");
  Animator& a = AddAnimator(Build(b));
  Probe& probe = root->AddComponent<Probe>();
  std::string stateInLateUpdate;
  probe.onLateUpdate = [&] { stateInLateUpdate = StateName(a); };
  Step(2);

  probe.onUpdate = [&] { a.SetTrigger("run"); };
  Step();
  // Otherwise the trigger would be set again in each of the following frames.
  probe.onUpdate = nullptr;

  EXPECT_EQ(stateInLateUpdate, "Run");
  EXPECT_FALSE(a.IsTriggerSet("run"));
  Step(3);
  EXPECT_EQ(StateName(a), "Run") << "one trigger takes one transition";
}

// A trigger has no time limit: it waits until some transition needs it or ResetTrigger clears it.
TEST_F(AnimatorStateTest, UnusedTriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  AnimatorControllerBuilder b;
  b.AddTrigger("go").AddTrigger("next");
  b.AddState("A", Clip(1.0f));
  b.AddState("B", Clip(1.0f));
  b.AddState("C", Clip(1.0f));
  b.AddTransition("A", "B").WhenTrigger("go");
  b.AddTransition("B", "C").WhenTrigger("next");
  Animator& a = AddAnimator(Build(b));

  // Only the transition out of B reads "next", so in A it has no effect and stays set.
  a.SetTrigger("next");
  Step(3);
  EXPECT_EQ(StateName(a), "A");
  EXPECT_TRUE(a.IsTriggerSet("next"));
  a.SetTrigger("go");
  Step();
  EXPECT_EQ(StateName(a), "B");
  // The waiting trigger is used one frame after B was entered, as only one transition is taken in
  // a frame.
  Step();
  EXPECT_EQ(StateName(a), "C");
  EXPECT_FALSE(a.IsTriggerSet("next"));

  // Same start as before, but "next" is withdrawn before it is needed, so the animator stops in B
  // even with frames to spare.
  a.Play("A");
  a.SetTrigger("next");
  a.ResetTrigger("next");
  a.SetTrigger("go");
  Step(3);
  EXPECT_EQ(StateName(a), "B");
}

// condition is put on the transition from A to B, set changes the parameters before the first
// frame, and taken tells whether B must be reached.
struct ConditionCase {
  const char* label;
  std::function<void(AnimatorControllerBuilder::TransitionBuilder&)> condition;
  std::function<void(Animator&)> set;
  bool taken;
};

TEST_F(AnimatorStateTest, ConditionsCompareTheirParameterStrictly) {
  using T = AnimatorControllerBuilder::TransitionBuilder;
  // The thresholds can be held exactly by a float, so the cases that sit on the limit test
  // equality itself and not rounding. At 0.5 neither WhenGreater nor WhenLess holds.
  const ConditionCase cases[] = {
      {"float above Greater", [](T& t) { t.WhenGreater("f", 0.5); },
       [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
      {"float at Greater", [](T& t) { t.WhenGreater("f", 0.5); }, [](Animator& a) { a.SetFloat("f", 0.5f); },
       false},
      {"float below Less", [](T& t) { t.WhenLess("f", 0.5); }, [](Animator& a) { a.SetFloat("f", 0.4f); },
       true},
      {"float at Less", [](T& t) { t.WhenLess("f", 0.5); }, [](Animator& a) { a.SetFloat("f", 0.5f); },
       false},
      {"int at Equals", [](T& t) { t.WhenEquals("i", 3); }, [](Animator& a) { a.SetInteger("i", 3); }, true},
      {"int off Equals", [](T& t) { t.WhenEquals("i", 3); }, [](Animator& a) { a.SetInteger("i", 4); },
       false},
      {"int off NotEqual", [](T& t) { t.WhenNotEqual("i", 3); }, [](Animator& a) { a.SetInteger("i", 4); },
       true},
      {"int at NotEqual", [](T& t) { t.WhenNotEqual("i", 3); }, [](Animator& a) { a.SetInteger("i", 3); },
       false},
      {"int above Greater", [](T& t) { t.WhenGreater("i", 2); }, [](Animator& a) { a.SetInteger("i", 3); },
       true},
      {"int at Greater", [](T& t) { t.WhenGreater("i", 2); }, [](Animator& a) { a.SetInteger("i", 2); },
       false},
      {"int below Less", [](T& t) { t.WhenLess("i", 2); }, [](Animator& a) { a.SetInteger("i", 1); }, true},
      {"int at Less", [](T& t) { t.WhenLess("i", 2); }, [](Animator& a) { a.SetInteger("i", 2); }, false},
      {"bool set True", [](T& t) { t.WhenTrue("b"); }, [](Animator& a) { a.SetBool("b", true); }, true},
      {"bool clear True", [](T& t) { t.WhenTrue("b"); }, [](Animator& a) { a.SetBool("b", false); }, false},
      {"bool clear False", [](T& t) { t.WhenFalse("b"); }, [](Animator& a) { a.SetBool("b", false); }, true},
      {"bool set False", [](T& t) { t.WhenFalse("b"); }, [](Animator& a) { a.SetBool("b", true); }, false},
      {"both hold", [](T& t) { t.WhenGreater("f", 0.5).WhenTrue("b"); },
       [](Animator& a) {
         a.SetFloat("f", 1.0f);
         a.SetBool("b", true);
       },
       true},
      {"one of two holds", [](T& t) { t.WhenGreater("f", 0.5).WhenTrue("b"); },
       [](Animator& a) { a.SetFloat("f", 1.0f); }, false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    AnimatorControllerBuilder b;
    // The starting values matter to the last case: b is false until it is set, so with f = 1 only
    // one of the two conditions holds.
    b.AddFloat("f", 0.0f).AddInt("i", 0).AddBool("b", false);
    b.AddState("A", Clip(1.0f));
    b.AddState("B", Clip(1.0f));
    c.condition(b.AddTransition("A", "B"));
    // Animators of earlier cases stay in the scene, so each case gets an object of its own.
    GameObject& object = scene().CreateObject(c.label);
    Animator& a = AddAnimator(Build(b), &object);
    c.set(a);
    Step(2);
    EXPECT_EQ(StateName(a), c.taken ? "B" : "A");
  }
}

// A state that has waited several frames with nothing due still leaves in the frame a parameter
// its transitions read changes, and only then.
TEST_F(AnimatorStateTest, StateThatWaitedLeavesInTheFrameAConditionComesTrue) {
  using B = AnimatorControllerBuilder;
  // Being static, it can be used in the lambdas below without a capture.
  static constexpr AnimatorParameterId kCount("i");
  struct Case {
    const char* label;
    std::function<void(B&)> transitions;  // from A to B, or from any state to B
    std::function<void(Animator&)> change;
    bool taken;
  };
  // Each change happens in Update after the state has idled for several frames. "on" starts as
  // true, so in the case with two conditions the int is the only one missing. In the last case
  // both writes land in the same Update, and the animator sees only the final 0.
  const Case cases[] = {
      {"float by name", [](B& b) { b.AddTransition("A", "B").WhenGreater("f", 0.5); },
       [](Animator& a) { a.SetFloat("f", 0.75f); }, true},
      {"int by id", [](B& b) { b.AddTransition("A", "B").WhenEquals("i", 3); },
       [](Animator& a) { a.SetInteger(kCount, 3); }, true},
      {"bool cleared", [](B& b) { b.AddTransition("A", "B").WhenFalse("on"); },
       [](Animator& a) { a.SetBool("on", false); }, true},
      {"trigger", [](B& b) { b.AddTransition("A", "B").WhenTrigger("go"); },
       [](Animator& a) { a.SetTrigger("go"); }, true},
      {"second condition of two", [](B& b) { b.AddTransition("A", "B").WhenTrue("on").WhenEquals("i", 3); },
       [](Animator& a) { a.SetInteger("i", 3); }, true},
      {"any-state transition behind one of the state's own",
       [](B& b) {
         // This trigger is not set in the case. The animator must therefore notice a parameter
         // that only the any-state transition reads.
         b.AddTransition("A", "C").WhenTrigger("go");
         b.AddAnyStateTransition("B").WhenEquals("i", 3);
       },
       [](Animator& a) { a.SetInteger("i", 3); }, true},
      {"parameter far down the list", [](B& b) { b.AddTransition("A", "B").WhenTrue("p69"); },
       [](Animator& a) { a.SetBool("p69", true); }, true},
      {"parameter no transition reads", [](B& b) { b.AddTransition("A", "B").WhenTrigger("go"); },
       [](Animator& a) {
         a.SetFloat("f", 0.75f);
         a.SetBool("p69", true);
       },
       false},
      {"changed and changed back", [](B& b) { b.AddTransition("A", "B").WhenGreater("f", 0.5); },
       [](Animator& a) {
         a.SetFloat("f", 0.75f);
         a.SetFloat("f", 0.0f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    B b;
    // Four parameters are added here, so the loop's p4 gets index 4 and p69 index 69, the last of
    // 70.
    b.AddFloat("f", 0.0f).AddInt("i", 0).AddBool("on", true).AddTrigger("go");
    // Enough parameters that the last ones share how a change is noted.
    for (int p = 4; p < 70; ++p)
      b.AddBool("p" + std::to_string(p));
    // A loops and has no exit time, so only a parameter can end the wait.
    b.AddState("A", Clip(1.0f)).Loop();
    b.AddState("B", Clip(1.0f));
    b.AddState("C", Clip(1.0f));
    c.transitions(b);
    GameObject& object = scene().CreateObject(c.label);
    Animator& a = AddAnimator(Build(b), &object);
    Probe& probe = object.AddComponent<Probe>();
    // Long enough for the state to go through a full loop with nothing to do.
    Step(6);
    ASSERT_EQ(StateName(a), "A");
    probe.onUpdate = [&] { c.change(a); };
    // One frame only, because the change has to count in the frame it was made in and not in a
    // later one.
    Step();
    probe.onUpdate = nullptr;
    EXPECT_EQ(StateName(a), c.taken ? "B" : "A");
  }
}

// A parameter that a state callback or an event handler changes after the transitions were
// looked at counts in the next frame, on every layer.
TEST_F(AnimatorStateTest, ParameterChangedByACallbackOrAnEventCountsInTheNextFrame) {
  // Asks for "go" in its third update, after layer 0 has looked at its transitions.
  struct Asking : StateMachineBehaviour {
    int updates = 0;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) override {
      // Acts in one update only, so the trigger is not set again after it has been used.
      if (++updates == 3) animator.SetTrigger("go");
    }
  };
  AnimatorControllerBuilder b;
  b.AddTrigger("go").AddBool("done");
  const int upper = b.AddLayer("Upper");
  b.AddState("A", Clip(1.0f)).Loop();
  b.AddState("B", Clip(1.0f)).Loop();
  b.AddState("Done", Clip(1.0f));
  auto pinging = Clip(1.0f);
  // At 0.25 s a frame, 0.9 is passed in the fourth frame, on the way from 0.75 to 1.0.
  pinging->EventAtNormalizedTime(0.9f, "ping");
  // The behaviour sits on the upper layer but sets a trigger that only the base layer reads.
  b.AddState("Watch", pinging, upper).Loop().Behaviour(Asking());
  b.AddState("Seen", Clip(1.0f), upper);
  b.AddTransition("A", "B").WhenTrigger("go");
  b.AddTransition("B", "Done").WhenTrue("done");
  // Both layers wait for "done", so one change has to reach two layers.
  b.AddTransition("Watch", "Seen", upper).WhenTrue("done");
  Animator& a = AddAnimator(Build(b));
  recorder->Listen({"ping"});
  // Runs while the animator is sending its event, so the bool changes in the middle of the
  // animator's own frame.
  recorder->onMessage = [&a](const Received& r) {
    if (r.name == "ping") a.SetBool("done", true);
  };

  // The third update sets "go" at the end of this stretch, too late for layer 0 in the same frame.
  Step(3);
  EXPECT_EQ(StateName(a, 0), "A") << "asked for after this frame's look";
  // Frame 4 does two things: the base layer follows the trigger set in frame 3, and the upper
  // layer passes the event, whose handler sets "done".
  Step();
  EXPECT_EQ(StateName(a, 0), "B");
  EXPECT_EQ(StateName(a, 1), "Watch") << "the event fired after this frame's look";
  ASSERT_THAT(recorder->Names(), ElementsAre("ping"));
  // Both layers read the bool in frame 5, including the base layer, which entered B only one frame
  // before.
  Step();
  EXPECT_EQ(StateName(a, 0), "Done");
  EXPECT_EQ(StateName(a, 1), "Seen");
}

TEST_F(AnimatorStateTest, AnyStateTransitionLeavesEveryStateButReentersItsTargetOnlyWhenAllowed) {
  for (const bool toSelf : {false, true}) {
    SCOPED_TRACE(toSelf ? "can transition to self" : "cannot transition to self");
    calls.clear();
    AnimatorControllerBuilder b;
    b.AddTrigger("win").AddTrigger("next");
    b.AddState("A", Clip(1.0f));
    b.AddState("B", Clip(1.0f));
    b.AddState("Win", Clip(1.0f)).Behaviour(RecordingBehaviour(&calls));
    b.AddTransition("A", "B").WhenTrigger("next");
    // Without CanTransitionToSelf(true), a second "win" while in Win is not taken.
    b.AddAnyStateTransition("Win").WhenTrigger("win").CanTransitionToSelf(toSelf);
    Animator& a = AddAnimator(Build(b), &scene().CreateObject("runner"));
    Step();
    // Moves on to B first, so that the transition to Win is shown from a state that does not name
    // it itself.
    a.SetTrigger("next");
    Step();
    ASSERT_EQ(StateName(a), "B");

    a.SetTrigger("win");
    Step();
    EXPECT_EQ(StateName(a), "Win");
    // The second trigger is the point of the test: it either enters Win again and is used up, or
    // nothing happens and it stays set.
    a.SetTrigger("win");
    Step();
    EXPECT_EQ(StateName(a), "Win");
    EXPECT_EQ(a.IsTriggerSet("win"), !toSelf) << "a transition not taken leaves its trigger set";
    int entries = 0;
    // Exits are recorded as well, so entries are counted by name.
    for (const StateCall& call : calls)
      entries += call.what == "enter" ? 1 : 0;
    EXPECT_EQ(entries, toSelf ? 2 : 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Exit times

TEST_F(AnimatorStateTest, ExitTimeTransitionFollowsTheFrameThatReachedIt) {
  struct Case {
    // frameOfChange is the frame after the one that reached the exit time, since transitions are
    // looked at before time moves on.
    float exitTime;
    int64_t frameOfChange;  // 0.25 s frames on a 1 s clip: frame n ends at n / 4
  };
  // A state that does not loop keeps counting past its end, so an exit time of 2 is reached
  // after two clip lengths.
  for (const Case c : {Case{0.0f, 1}, Case{0.5f, 3}, Case{0.6f, 4}, Case{1.0f, 5}, Case{2.0f, 9}}) {
    // For example, 0.6 is passed in frame 3, which ends at 0.75, so the change comes in frame 4.
    // An exit time of 0 is already met before the first advance and acts in frame 1.
    SCOPED_TRACE(c.exitTime);
    AnimatorControllerBuilder b;
    b.AddState("Shoot", Clip(1.0f));
    b.AddState("Rest", Clip(1.0f));
    b.AddTransition("Shoot", "Rest").ExitTime(c.exitTime);
    // A separate engine keeps animators of other cases out and lets this test step it frame by
    // frame.
    Engine local;
    GameObject& object = local.GetScene().CreateObject("pad");
    Animator& a = object.AddComponent<Animator>();
    const AnimatorController& controller = Build(b);
    a.SetController(&controller);
    int64_t changed = 0;
    // Twelve frames leave room beyond the latest expected change in frame 9. If none happens,
    // changed stays 0 and the check fails.
    for (int frame = 1; frame <= 12 && changed == 0; ++frame) {
      local.Step(kFrame);
      if (StateName(a) == "Rest") changed = frame;
    }
    EXPECT_EQ(changed, c.frameOfChange);
  }
}

// With a condition attached, a looping exit time is not settled once reached: when a new cycle
// begins, the state has to get to its exit point again.
TEST_F(AnimatorStateTest, LoopingExitPointIsDueInEachCycleFromTheExitPointToTheEnd) {
  AnimatorControllerBuilder b;
  b.AddBool("stop");
  b.AddState("Run", Clip(1.0f)).Loop();
  b.AddState("Stop", Clip(1.0f));
  b.AddTransition("Run", "Stop").ExitTime(0.5f).WhenTrue("stop");
  Animator& a = AddAnimator(Build(b));
  Step(4);  // time 1.0: the first cycle's exit window has passed
  // Set only now, so the exit point passed in the first cycle could not be used.
  a.SetBool("stop", true);

  Step(2);  // frame 5 sees time 1.0, frame 6 sees 1.25: before this cycle's exit point
  EXPECT_EQ(StateName(a), "Run");
  // At 1.5 the second cycle is at its half, so exit time and condition hold together for the first
  // time.
  Step();  // frame 7 sees 1.5
  EXPECT_EQ(StateName(a), "Stop");
}

TEST_F(AnimatorStateTest, LoopingExitPointJumpedOverByALongFrameStillCounts) {
  AnimatorControllerBuilder b;
  // True from the start, which leaves the exit time as the only thing that decides.
  b.AddBool("stop", true);
  b.AddState("Run", Clip(1.0f)).Loop();
  b.AddState("Stop", Clip(1.0f));
  b.AddTransition("Run", "Stop").ExitTime(0.5f).WhenTrue("stop");
  Animator& a = AddAnimator(Build(b));
  a.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  // Ends at 0.4, just short of the exit point.
  Step(1, 0.4f);
  // At 1.2 the loop is at 0.2 of its second cycle, again before 0.5. Only the stretch covered by
  // the frame shows that the exit point was passed.
  Step(1, 0.8f);  // 0.4 -> 1.2, over the exit point at 0.5
  ASSERT_EQ(StateName(a), "Run");
  // Far too short to reach 0.5 in the second cycle, so the change can only come from the exit
  // point jumped over.
  Step(1, 0.01f);
  EXPECT_EQ(StateName(a), "Stop");
}

// A blend lasts what its parameters say at the moment it is asked, through nested blends, and the
// next frame advances by that length, whoever changed them.
TEST_F(AnimatorStateTest, BlendLengthFollowsItsParametersAtOnceThroughNestedBlends) {
  // Turns the outer blend over to its long clip in its second update, after this frame's advance.
  struct Lengthen : StateMachineBehaviour {
    int updates = 0;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) override {
      // Changes the length in the middle of a frame. The step already made keeps the old length,
      // and whoever asks afterwards gets the new one.
      if (++updates == 2) animator.SetFloat("outer", 1.0f);
    }
  };
  // The inner blend lasts 1 to 3 seconds. The outer one goes from the inner blend at 0 to a
  // 5-second clip at 1, so its length depends on both parameters.
  auto inner = std::make_shared<BlendTree1D>("inner");
  inner->Add(Clip(1.0f), 0.0f).Add(Clip(3.0f), 1.0f);
  auto outer = std::make_shared<BlendTree1D>("outer");
  outer->Add(inner, 0.0f).Add(Clip(5.0f), 1.0f);
  AnimatorControllerBuilder b;
  b.AddFloat("inner").AddFloat("outer");
  b.AddState("Run", outer).Loop().Behaviour(Lengthen());
  Animator& a = AddAnimator(Build(b));
  const auto length = [&a] { return a.GetCurrentAnimatorStateInfo().length; };
  Probe& probe = root->AddComponent<Probe>();
  float lengthInLateUpdate = 0;
  // Reads the length after the behaviour has run, yet still within the same frame.
  probe.onLateUpdate = [&] { lengthInLateUpdate = length(); };

  Step();
  EXPECT_FLOAT_EQ(length(), 1.0f);
  a.SetFloat("inner", 1.0f);
  // No frame runs between these writes and reads, so a length kept from the last frame would fail
  // here.
  EXPECT_FLOAT_EQ(length(), 3.0f);
  a.SetFloat("outer", 0.5f);
  // Halfway between the inner blend's 3 and the clip's 5. With the inner parameter back at 0 it is
  // (1 + 5) / 2 = 3.
  EXPECT_FLOAT_EQ(length(), 4.0f);
  a.SetFloat("inner", 0.0f);
  EXPECT_FLOAT_EQ(length(), 3.0f);
  // Back to a length of one second before the next frame, so its step is easy to tell from a step
  // at 5 seconds.
  a.SetFloat("outer", 0.0f);

  Step();  // 0.25 of 1 second: the second update turns the blend to 5 seconds
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(lengthInLateUpdate, 5.0f);
  // 0.25 s of a 5-second blend adds 0.05 to the 0.5 already reached.
  Step();
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.55f);
}

// ---------------------------------------------------------------------------------------------
// Play

TEST_F(AnimatorStateTest, PlayJumpsAtOnceAndTheNextFrameMovesOnFromTheGivenTime) {
  AnimatorControllerBuilder b;
  const int upper = b.AddLayer("Upper");
  b.AddState("A", ArmAt(0.0f)).Behaviour(RecordingBehaviour(&calls));
  b.AddState("B", Clip(2.0f)).Behaviour(RecordingBehaviour(&calls));
  b.AddState("Wave", Clip(1.0f), upper);
  b.AddState("Point", Clip(1.0f), upper);
  Animator& a = AddAnimator(Build(b));
  Step();
  // Drops the entry of A recorded in the first frame, so only the calls made by Play are counted.
  calls.clear();

  a.Play("B", 0, 0.5f);

  EXPECT_EQ(StateName(a), "B");
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what + " " + calls[0].state, "exit A");
  EXPECT_EQ(calls[1].what + " " + calls[1].state, "enter B");
  EXPECT_FLOAT_EQ(calls[1].normalizedTime, 0.5f);
  Step();
  // B lasts two seconds, so a frame adds 0.125 to the 0.5 it was started at.
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.625f);

  // Changes the upper layer only; B keeps playing on the base.
  a.Play("Point");  // layer -1: the layer that has it
  EXPECT_EQ(StateName(a, upper), "Point");
  EXPECT_EQ(StateName(a, 0), "B");
}

TEST_F(AnimatorStateTest, StoppedAnimatorStandsStillUntilPlay) {
  AnimatorControllerBuilder b;
  b.AddState("A", Clip(1.0f)).Loop();
  b.AddState("B", Clip(1.0f)).Loop();
  Animator& a = AddAnimator(Build(b));
  Step();
  a.Stop();
  // Frames that would have taken a running animator to a time of 1.0.
  Step(3);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
  // Also sets the animator going again, from the start of B. The 0.25 below is thus one frame of B
  // and not what was left over from A.
  a.Play("B");
  EXPECT_TRUE(a.IsPlaying());
  Step();
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
}

// ---------------------------------------------------------------------------------------------
// Time

TEST_F(AnimatorStateTest, UpdateModeDecidesWhetherTheTimeScaleApplies) {
  struct Case {
    AnimatorUpdateMode mode;
    float timeScale;
    float expectedTime;  // after two 0.25 s frames on a 1 s loop
  };
  // At scale 0.5 two frames add up to 0.25 s, short of the event at 0.4, while the unscaled mode
  // reaches 0.5 whatever the scale. Pose time and events thus follow the same clock.
  const Case cases[] = {
      {AnimatorUpdateMode::Scaled, 1.0f, 0.5f},   {AnimatorUpdateMode::Scaled, 0.5f, 0.25f},
      {AnimatorUpdateMode::Scaled, 0.0f, 0.0f},   {AnimatorUpdateMode::Unscaled, 0.0f, 0.5f},
      {AnimatorUpdateMode::Unscaled, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.mode == AnimatorUpdateMode::Scaled ? "scaled" : "unscaled") << " at " << c.timeScale);
    // The time scale belongs to the engine, so each case gets its own and the fixture's stays as
    // it was.
    Engine local;
    GameObject& object = local.GetScene().CreateObject("panel");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"tick"});
    auto clip = Clip(1.0f);
    clip->Event(0.4f, "tick");
    AnimatorControllerBuilder b;
    b.AddState("Swipe", clip).Loop();
    const AnimatorController& controller = Build(b);
    Animator& a = object.AddComponent<Animator>(&controller);
    a.SetUpdateMode(c.mode);
    local.SetTimeScale(c.timeScale);
    local.StepFrames(2, kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, c.expectedTime);
    EXPECT_EQ(heard.received.size(), c.expectedTime >= 0.4f ? 1u : 0u);
  }
}

TEST_F(AnimatorStateTest, AnimatorSpeedStateSpeedAndSpeedParameterMultiply) {
  struct Case {
    float animatorSpeed;
    float stateSpeed;
    float parameter;
    float expectedTime;  // after one 0.25 s frame on a 1 s loop
  };
  // The three factors are multiplied with the frame time: 1 x 2 x 1.5 x 0.25 = 0.75. A negative
  // product holds the state still and does not play it backwards.
  for (const Case c : {Case{1, 1, 1, 0.25f}, Case{2, 1, 1, 0.5f}, Case{1, 2, 1.5f, 0.75f},
                       Case{1, 1, 0, 0.0f}, Case{-1, 1, 1, 0.0f}, Case{1, 1, -2, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.animatorSpeed << " x " << c.stateSpeed << " x " << c.parameter);
    AnimatorControllerBuilder b;
    b.AddFloat("pace", 1.0f);
    b.AddState("Run", Clip(1.0f)).Loop().Speed(c.stateSpeed).SpeedParameter("pace");
    Animator& a = AddAnimator(Build(b), &scene().CreateObject("runner"));
    a.SetSpeed(c.animatorSpeed);
    a.SetFloat("pace", c.parameter);
    Step();
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
    EXPECT_FLOAT_EQ(info.normalizedTime, c.expectedTime);
    // The state info reports the state's own speed and the parameter separately and leaves out the
    // animator's speed. The parameter comes back as set, even when it is -2 and the state does not
    // move.
    EXPECT_EQ(info.speed, c.stateSpeed);
    EXPECT_EQ(info.speedMultiplier, c.parameter);
  }
}

TEST_F(AnimatorStateTest, DisabledStoppedOrInactiveAnimatorDoesNotAdvanceAndResumesWhereItWas) {
  struct Case {
    const char* label;
    // The same function halts and resumes, depending on its second argument.
    std::function<void(Animator&, bool halt)> set;
  };
  // A stopped animator is set going again by Play, which would start at 0 by default. The case
  // passes 0.25 to carry on from where it stopped.
  const Case cases[] = {
      {"component disabled", [](Animator& a, bool halt) { a.SetEnabled(!halt); }},
      {"object inactive", [](Animator& a, bool halt) { a.gameObject().SetActive(!halt); }},
      {"stopped", [](Animator& a, bool halt) { halt ? a.Stop() : a.Play("Run", 0, 0.25f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& object = scene().CreateObject(c.label);
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"step"});
    auto clip = Clip(1.0f);
    clip->Event(0.5f, "step");
    AnimatorControllerBuilder b;
    b.AddState("Run", clip).Loop();
    Animator& a = AddAnimator(Build(b), &object);
    Step();
    c.set(a, true);
    // Long enough to pass the event at 0.5 if time were still running.
    Step(4);
    EXPECT_TRUE(heard.received.empty());
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    c.set(a, false);
    // Moves from 0.25 to 0.5 and so meets the event exactly. Frames missed during the halt are not
    // made up for.
    Step();
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_EQ(heard.received.size(), 1u);
  }
}

// ---------------------------------------------------------------------------------------------
// Re-entrant use from behaviours

TEST_F(AnimatorStateTest, EntryBehaviourSettingATriggerTakesEffectNextFrameWithoutBreakingThisOne) {
  AnimatorControllerBuilder b;
  b.AddTrigger("go").AddTrigger("back");
  b.AddState("A", ArmAt(1.0f));
  b.AddState("B", ArmAt(2.0f))
      .Behaviour(
          RecordingBehaviour(&calls, [](Animator& a, const AnimatorStateInfo&) { a.SetTrigger("back"); }));
  b.AddState("C", ArmAt(3.0f));
  b.AddTransition("A", "B").WhenTrigger("go");
  b.AddTransition("B", "C").WhenTrigger("back");
  Animator& a = AddAnimator(Build(b));
  // Set before the first frame, so that frame enters A and goes on to B straight away.
  a.SetTrigger("go");

  Step();
  EXPECT_EQ(StateName(a), "B");
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
  // The pose is B's. Had the trigger counted at once, the arm would be at 3.
  EXPECT_EQ(arm->transform().LocalPosition().x, 2.0f);
  EXPECT_TRUE(a.IsTriggerSet("back"));
  Step();
  EXPECT_EQ(StateName(a), "C");
  EXPECT_EQ(arm->transform().LocalPosition().x, 3.0f);
}

TEST_F(AnimatorStateTest, EntryBehaviourMayPlayAnotherStateAndEndlessPlayChainsAreCut) {
  AnimatorControllerBuilder b;
  // Calls Play from within an entry callback, so A is left before the frame that entered it is
  // over.
  b.AddState("A", Clip(1.0f)).Behaviour(RecordingBehaviour(&calls, [](Animator& a, const AnimatorStateInfo&) {
    a.Play("B");
  }));
  b.AddState("B", Clip(1.0f)).Behaviour(RecordingBehaviour(&calls));
  // Ping and Pong each start the other on entry, a chain that would not end by itself.
  b.AddState("Ping", Clip(1.0f))
      .Behaviour(RecordingBehaviour(&calls, [](Animator& a, const AnimatorStateInfo&) { a.Play("Pong"); }));
  b.AddState("Pong", Clip(1.0f))
      .Behaviour(RecordingBehaviour(&calls, [](Animator& a, const AnimatorStateInfo&) { a.Play("Ping"); }));
  Animator& a = AddAnimator(Build(b));

  Step();
  EXPECT_EQ(StateName(a), "B");
  std::vector<std::string> seen;
  for (const StateCall& c : calls)
    seen.push_back(c.what + " " + c.state);
  // Both states get their calls, in the order in which they happened. A's exit comes before B's
  // entry even though A's entry callback has not returned yet.
  EXPECT_THAT(seen, ElementsAre("enter A", "exit A", "enter B"));

  calls.clear();
  a.Play("Ping");
  EXPECT_GE(log.Count(LogLevel::Error, "nest too deep"), 1);
  // Two callbacks per jump would add up without limit. The bound shows that the chain is cut
  // early, without tying the test to an exact depth.
  EXPECT_LE(calls.size(), 40u);
  Step();  // still advances
  // Which of the two is left depends on the depth of the cut, so both are accepted.
  EXPECT_TRUE(StateName(a) == "Ping" || StateName(a) == "Pong");
}

// A behaviour that stops the animator, disables it or deactivates its object ends the animator's
// frame there: no later time, no event and no pose.
TEST_F(AnimatorStateTest, BehaviourThatHaltsTheAnimatorEndsItsFrame) {
  using Hook = std::function<void(Animator&)>;
  struct Hooks : StateMachineBehaviour {
    // Either hook may be left out. The callbacks test it before the call, because calling an empty
    // std::function throws.
    explicit Hooks(Hook onUpdate = {}, Hook onExit = {})
        : update(std::move(onUpdate)), exit(std::move(onExit)) {}
    Hook update, exit;
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
      if (update) update(a);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
      if (exit) exit(a);
    }
  };
  // The hooks hold a reference to this flag, so switching it here also reaches the copies inside
  // the animators.
  bool armed = false;  // the hooks act from the second frame on
  const Hook stop = [&armed](Animator& a) {
    if (armed) a.Stop();
  };
  const Hook disable = [&armed](Animator& a) {
    if (armed) a.SetEnabled(false);
  };
  const Hook deactivate = [&armed](Animator& a) {
    if (armed) a.gameObject().SetActive(false);
  };
  struct Case {
    const char* label;
    Hooks onA;
    // Chooses which hook can act: when A is left, the second frame belongs to B and A only gets
    // its exit call.
    bool leaveA;  // "next" is set before the second frame
    const char* state;
    float time;   // after the second frame
    float armX;   // after the second frame, the arm put at 0 before it
    bool events;  // the second frame fired its event
  };
  // Halting on update comes after the time step, so the time is 0.5 while pose and event are
  // missing. Stopping on leaving comes earlier: the animator is already in B, but its time is
  // still 0 and B's event at the start has not fired.
  const Case cases[] = {
      {"nothing halts", Hooks{}, false, "A", 0.5f, 1.0f, true},
      {"stopped on update", Hooks{stop, {}}, false, "A", 0.5f, 0.0f, false},
      {"disabled on update", Hooks{disable, {}}, false, "A", 0.5f, 0.0f, false},
      {"deactivated on update", Hooks{deactivate, {}}, false, "A", 0.5f, 0.0f, false},
      {"left without halting", Hooks{}, true, "B", 0.25f, 2.0f, true},
      {"stopped on leaving", Hooks{{}, stop}, true, "B", 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Must be off again before the first frame of the next case, which has to run undisturbed.
    armed = false;
    GameObject& object = scene().CreateObject(c.label);
    // ArmAt moves Body/Arm, so every object needs these children for its pose to show.
    GameObject& part = object.CreateChild("Body").CreateChild("Arm");
    MessageRecorder& heard = object.AddComponent<MessageRecorder>();
    heard.Listen({"a-half", "b-start"});
    auto aClip = ArmAt(1.0f);
    aClip->EventAtNormalizedTime(0.5f, "a-half");
    auto bClip = ArmAt(2.0f);
    bClip->EventAtNormalizedTime(0.0f, "b-start");
    AnimatorControllerBuilder b;
    b.AddTrigger("next");
    b.AddState("A", aClip).Behaviour(c.onA);
    b.AddState("B", bClip);
    b.AddTransition("A", "B").WhenTrigger("next");
    Animator& a = AddAnimator(Build(b), &object);
    Step();
    ASSERT_FLOAT_EQ(part.transform().LocalPosition().x, 1.0f);
    // The event of A lies at 0.5 and the first frame ends at 0.25, so nothing may have been heard
    // yet.
    ASSERT_TRUE(heard.received.empty());

    armed = true;
    // Put aside on purpose: if the second frame writes no pose, the arm stays at 0 and does not
    // show the 1 left from the first frame.
    part.transform().SetLocalPosition(Vector3(0, 0, 0));
    if (c.leaveA) a.SetTrigger("next");
    Step();
    EXPECT_EQ(StateName(a), c.state);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, c.time);
    EXPECT_FLOAT_EQ(part.transform().LocalPosition().x, c.armX);
    EXPECT_EQ(heard.received.size(), c.events ? 1u : 0u);
  }
}

// The request comes from a callback of the running controller. It is refused with an error, and
// the animator keeps what it has.
TEST_F(AnimatorStateTest, BehaviourCannotReplaceTheControllerItBelongsTo) {
  AnimatorControllerBuilder other;
  other.AddState("X", Clip(1.0f));
  const AnimatorController& replacement = Build(other);
  AnimatorControllerBuilder b;
  // The attempt is made on entry, in the middle of the animator's first frame.
  b.AddState("A", Clip(1.0f))
      .Behaviour(RecordingBehaviour(
          &calls, [&replacement](Animator& a, const AnimatorStateInfo&) { a.SetController(&replacement); }));
  const AnimatorController& controller = Build(b);
  Animator& a = AddAnimator(controller);
  Step();
  EXPECT_EQ(a.Controller(), &controller);
  EXPECT_EQ(log.Count(LogLevel::Error, "controller change refused"), 1);
}

// ---------------------------------------------------------------------------------------------
// Misuse

TEST_F(AnimatorStateTest, UnknownNamesWarnOncePerNameAndChangeNothing) {
  struct Case {
    const char* label;
    const char* warned;  // fragment of the one warning
    std::function<void(Animator&)> misuse;
  };
  // Covers unknown names, a wrong type, an unknown id, and states or layers that do not exist. A
  // getter with an unknown name gives 0 as well as the warning.
  const Case cases[] = {
      {"SetTrigger", "'nope'", [](Animator& a) { a.SetTrigger("nope"); }},
      {"SetFloat", "'nope'", [](Animator& a) { a.SetFloat("nope", 3.0f); }},
      {"GetInteger", "'nope'", [](Animator& a) { EXPECT_EQ(a.GetInteger("nope"), 0); }},
      {"SetInteger on a float", "is a float, not an int", [](Animator& a) { a.SetInteger("speed", 3); }},
      {"SetTrigger on a bool", "is a bool, not a trigger", [](Animator& a) { a.SetTrigger("flag"); }},
      {"SetFloat by unknown id", "unknown parameter id",
       [](Animator& a) { a.SetFloat(AnimatorParameterId("nope"), 1.0f); }},
      {"Play unknown state", "'Nowhere'", [](Animator& a) { a.Play("Nowhere"); }},
      {"Play on a missing layer", "no layer 4", [](Animator& a) { a.Play("B", 4); }},
      {"Play state of another layer", "no state 'B' in layer 1", [](Animator& a) { a.Play("B", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AnimatorControllerBuilder b;
    // The starting values are compared at the end, so a write that went to the wrong parameter
    // would be noticed.
    b.AddFloat("speed", 0.5f).AddBool("flag");
    const int upper = b.AddLayer("Upper");
    b.AddState("A", Clip(1.0f));
    b.AddState("B", Clip(1.0f));
    b.AddState("Wave", Clip(1.0f), upper);
    Animator& a = AddAnimator(Build(b), &scene().CreateObject(c.label));
    Step();
    // Leaves only the messages caused by the misuse.
    log.Clear();

    c.misuse(a);
    c.misuse(a);

    // The first check rules out a second warning of any kind, the next one makes sure that it is
    // the right one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warned), 1)
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(StateName(a), "A");
    EXPECT_EQ(a.GetFloat("speed"), 0.5f);
    EXPECT_FALSE(a.GetBool("flag"));
    // Still the time of the first frame: a refused Play does not restart the state.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
  }
}

// Writes by id and reads back by name, so both have to lead to the same stored value.
TEST_F(AnimatorStateTest, ParametersByIdReachTheSameValuesAsByName) {
  static constexpr AnimatorParameterId kBlend("runBlend");
  static constexpr AnimatorParameterId kCount("count");
  static constexpr AnimatorParameterId kJump("jump");
  AnimatorControllerBuilder b;
  b.AddFloat("runBlend").AddInt("count").AddTrigger("jump");
  b.AddState("A", Clip(1.0f));
  Animator& a = AddAnimator(Build(b));
  a.SetFloat(kBlend, 0.75f);
  a.SetInteger(kCount, 4);
  a.SetTrigger(kJump);
  EXPECT_EQ(a.GetFloat("runBlend"), 0.75f);
  EXPECT_EQ(a.GetInteger(kCount), 4);
  EXPECT_TRUE(a.IsTriggerSet("jump"));
  // Clears by id what was just read by name.
  a.ResetTrigger(kJump);
  EXPECT_FALSE(a.IsTriggerSet("jump"));
  // An id that matched no parameter would have left a warning, so none means that all three were
  // found.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine::testing::anim
