// Compiling controllers: what Build() refuses, what it resolves, and a pad-like controller run
// end to end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace engine::testing::anim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests take a fresh builder from Base() and change only what they are about. It comes back by
// value, so nothing done to it leaks into the next case.
class AnimatorControllerTest : public AnimatorTest {
 protected:
  // Parameters "t" (trigger), "f" (float), "i" (int); states A and B on the base layer.
  static AnimatorControllerBuilder Base() {
    // The refusal test looks for this name in the log, so renaming it breaks that check.
    AnimatorControllerBuilder b("Pad");
    // The order matters: t gets index 0, f index 1 and i index 2, and the FindParameter checks
    // further down expect those numbers.
    b.AddTrigger("t").AddFloat("f").AddInt("i");
    b.AddState("A", Clip(1.0f));
    b.AddState("B", Clip(1.0f));
    return b;
  }
};

// Runs one broken controller per case and wants a null result, one error, and the same reason once
// in the error log.
TEST_F(AnimatorControllerTest, BuildRefusesBrokenControllersAndSaysWhy) {
  using B = AnimatorControllerBuilder;
  // breakIt edits a fresh Base() builder, and reason is a fragment that must appear in the single
  // error.
  struct Case {
    const char* label;
    std::function<void(B&)> breakIt;
    const char* reason;
  };
  // An entry may break one thing only, because the loop demands exactly one error. That is why the
  // transitions with a bad state name still carry a valid trigger: without it, the complaint about
  // a missing condition could come on top.
  const Case cases[] = {
      {"transition to an unknown state", [](B& b) { b.AddTransition("A", "Nowhere").WhenTrigger("t"); },
       "state 'Nowhere' does not exist"},
      {"transition from an unknown state", [](B& b) { b.AddTransition("Nowhere", "A").WhenTrigger("t"); },
       "state 'Nowhere' does not exist"},
      {"condition on an unknown parameter", [](B& b) { b.AddTransition("A", "B").WhenTrigger("missing"); },
       "unknown parameter 'missing'"},
      {"trigger test of a float", [](B& b) { b.AddTransition("A", "B").WhenTrigger("f"); }, "'f' is float"},
      {"equality test of a float", [](B& b) { b.AddTransition("A", "B").WhenEquals("f", 1); },
       "'f' is float"},
      {"bool test of a trigger", [](B& b) { b.AddTransition("A", "B").WhenTrue("t"); }, "'t' is trigger"},
      {"transition that would fire every frame", [](B& b) { b.AddTransition("A", "B"); },
       "neither a condition nor an exit time"},
      {"state declared twice", [](B& b) { b.AddState("A", Clip(1.0f)); }, "state 'A' is declared twice"},
      {"parameter declared twice", [](B& b) { b.AddFloat("f"); }, "parameter 'f' is declared twice"},
      {"layer without states", [](B& b) { b.AddLayer("Empty"); }, "layer 'Empty' has no states"},
      {"state on a missing layer", [](B& b) { b.AddState("X", Clip(1.0f), 3); },
       "layer 3, which does not exist"},
      {"unknown default state", [](B& b) { b.SetDefaultState("Nowhere"); }, "default state 'Nowhere'"},
      {"default state of a missing layer", [](B& b) { b.SetDefaultState("A", 2); },
       "layer 2, which does not exist"},
      {"speed parameter that is not a float", [](B& b) { b.AddState("C", Clip(1.0f)).SpeedParameter("i"); },
       "needs a float parameter"},
      {"blend without motions", [](B& b) { b.AddState("C", std::make_shared<BlendTree1D>("f")); },
       "has no motions"},
      {"blend on an unknown parameter",
       [](B& b) {
         // The tree gets a motion so that only its parameter is at fault; an empty tree would be
         // refused for having no motions.
         auto tree = std::make_shared<BlendTree1D>("nope", "Run blend");
         tree->Add(Clip(1.0f), 0.0f);
         b.AddState("C", tree);
       },
       "unknown parameter 'nope'"},
      {"empty behaviour factory",
       [](B& b) { b.AddState("C", Clip(1.0f)).Behaviour(StateBehaviourFactory()); },
       "empty behaviour factory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The counts below are per case, so messages logged by earlier cases have to go first.
    log.Clear();
    AnimatorControllerBuilder b = Base();
    c.breakIt(b);
    std::vector<std::string> errors;
    EXPECT_TRUE(b.Build(&errors) == nullptr);
    // Stops the test here on a wrong count, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(c.reason));
    EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Pad'"), 1) << "the controller is named";
  }
  // The control for the whole table: if Base() itself did not build, the cases above would say
  // nothing about their own fault.
  std::vector<std::string> errors;
  EXPECT_TRUE(Base().Build(&errors) != nullptr) << "the unbroken controller builds";
  EXPECT_TRUE(errors.empty());
}

// Builds one controller that reuses a motion, names a state before it is added and spreads over
// two layers, then checks the indices that come out of it.
TEST_F(AnimatorControllerTest, BuildResolvesNamesTargetsAndSharedMotions) {
  auto shared = Clip(1.0f);
  // Both clips name Body and Body/Arm, so the resolved list has to merge them.
  shared->PositionKey("Body", 0.0f, Vector3(1, 0, 0)).ScaleKey("Body/Arm", 0.0f, Vector3(2, 2, 2));
  auto other = Clip(1.0f);
  other->PositionKey("Body/Arm", 0.0f, Vector3(0, 1, 0)).Procedural({"", "Body"}, {});
  AnimatorControllerBuilder b = Base();
  const int upper = b.AddLayer("Upper");
  b.AddState("C", shared);
  b.AddState("D", shared);
  b.AddState("Wave", other, upper);
  // Without this call the base layer would start in A, the first state added to it, as the upper
  // layer does with Wave.
  b.SetDefaultState("B");
  // Transitions may name states added after them.
  b.AddTransition("A", "E").WhenGreater("f", 1.0);
  b.AddState("E", Clip(1.0f));
  const AnimatorController& c = Build(b);

  // The paths stand in order of first use, and a path used by several motions appears once.
  EXPECT_THAT(c.TargetPaths(), ElementsAre("Body", "Body/Arm", ""));
  EXPECT_EQ(c.GetLayer(0).states[static_cast<size_t>(c.FindState(0, "C"))].motion,
            c.GetLayer(0).states[static_cast<size_t>(c.FindState(0, "D"))].motion)
      << "a motion used twice is compiled once";
  EXPECT_EQ(c.GetLayer(0).defaultState, c.FindState(0, "B"));
  EXPECT_EQ(c.GetLayer(upper).defaultState, 0) << "first state added";
  // A exists, but on layer 0 only, so asking the upper layer gives -1. A layer number that does
  // not exist gives the same -1 instead of an error.
  EXPECT_EQ(c.FindState(upper, "A"), -1);
  EXPECT_EQ(c.FindState(7, "A"), -1);
  EXPECT_EQ(c.FindParameter("i"), 2);
  EXPECT_EQ(c.FindParameter(AnimatorHash("f")), 1);
  EXPECT_EQ(c.FindParameter("nope"), -1);

  // Running the controller shows that an animator really starts in the default state that was
  // resolved, not merely that the index is stored.
  Animator& a = AddAnimator(c);
  Step();
  EXPECT_EQ(StateName(a), "B");
}

// Parameters by hash are found whatever their number, none is taken for another, and a hash no
// parameter has is not found; also when the hashes' low bits are all alike.
TEST_F(AnimatorControllerTest, EveryParameterIsFoundByItsHash) {
  // Makes param0, param1 and so on, so a name's number is also its expected index.
  const auto numbered = [](int count) {
    std::vector<std::string> names;
    for (int p = 0; p < count; ++p)
      names.push_back("param" + std::to_string(p));
    return names;
  };
  std::vector<std::string> alike;
  // Keeps trying names until twelve are found whose hashes have all six low bits set. With evenly
  // spread hashes about one name in 64 qualifies, so this takes several hundred tries.
  for (int p = 0; alike.size() < 12; ++p) {
    std::string name = "alike" + std::to_string(p);
    if ((AnimatorHash(name) & 63u) == 63u) alike.push_back(std::move(name));
  }
  // The sizes cover no parameters at all, very few, the step from 7 over 8 to 9, and many. With
  // none, only the lookups that must fail are left to run.
  for (const std::vector<std::string>& names :
       {numbered(0), numbered(1), numbered(2), numbered(7), numbered(8), numbered(9), numbered(100), alike}) {
    SCOPED_TRACE(::testing::PrintToString(names));
    AnimatorControllerBuilder b;
    for (const std::string& name : names)
      b.AddFloat(name);
    b.AddState("A", Clip(1.0f));
    const AnimatorController& c = Build(b);
    for (size_t p = 0; p < names.size(); ++p)
      EXPECT_EQ(c.FindParameter(AnimatorHash(names[p])), static_cast<int>(p));
    // None of these names is declared, so any result but -1 would mean that one hash was taken for
    // another.
    for (int p = 0; p < 100; ++p)
      EXPECT_EQ(c.FindParameter(AnimatorHash("other" + std::to_string(p))), -1);
  }
}

// A spring pad's cycle: rest, shoot on "Shoot" with an apex event, hold, reset on "Reset" with an
// event at its end, back to rest by exit time.
TEST_F(AnimatorControllerTest, PadCycleFiresApexAndResetDoneOnceEach) {
  recorder->Listen({"OnSpringApex", "OnSpringReset"});
  // The key at the top and the event share 0.25 s, exactly one frame in. With no later key the
  // body stays at height 2 for the rest of the state.
  auto shoot = Clip(0.5f);
  shoot->PositionKey("Body", 0.0f, Vector3(0, 0, 0))
      .PositionKey("Body", 0.25f, Vector3(0, 2, 0))
      .Event(0.25f, "OnSpringApex");
  // The event sits at the very end of a clip that does not loop, which is 0.5 s or two frames
  // after entry.
  auto reset = Clip(0.5f);
  reset->PositionKey("Body", 0.0f, Vector3(0, 2, 0))
      .PositionKey("Body", 0.5f, Vector3(0, 0, 0))
      .EventAtNormalizedTime(1.0f, "OnSpringReset");
  AnimatorControllerBuilder b("Spring");
  b.AddTrigger("Shoot").AddTrigger("Reset");
  // Only Rest loops. Shoot has to hold its last pose until "Reset" arrives.
  b.AddState("Rest", Clip(1.0f)).Loop();
  b.AddState("Shoot", shoot);
  b.AddState("Reset", reset);
  b.AddTransition("Rest", "Shoot").WhenTrigger("Shoot");
  b.AddTransition("Shoot", "Reset").WhenTrigger("Reset");
  // No condition is needed here, since an exit time alone is enough for Build() to accept a
  // transition.
  b.AddTransition("Reset", "Rest").ExitTime(1.0f);
  Animator& a = AddAnimator(Build(b));
  // Two idle frames come first, so Shoot is entered in frame 3. The frame numbers below count from
  // here.
  Step(2);

  a.SetTrigger("Shoot");
  Step();  // frame 3: Shoot 0 -> 0.25 s, the apex
  EXPECT_THAT(recorder->Names(), ElementsAre("OnSpringApex"));
  EXPECT_NEAR(body->transform().LocalPosition().y, 2.0f, 1e-4f);
  // Frames 4 to 7 carry the state well past its end at 0.5 s, and the apex event must not come
  // again.
  Step(4);  // holds at its end
  EXPECT_EQ(StateName(a), "Shoot");
  EXPECT_THAT(recorder->Names(), ElementsAre("OnSpringApex"));

  a.SetTrigger("Reset");
  Step(2);  // frames 8 and 9: Reset runs to its end
  EXPECT_THAT(recorder->NamesInFrame(9), ElementsAre("OnSpringReset"));
  EXPECT_NEAR(body->transform().LocalPosition().y, 0.0f, 1e-4f);
  // Frame 9 reached the exit time, and frame 10 is the one that acts on it.
  Step();
  EXPECT_EQ(StateName(a), "Rest");
  // Eight frames are two full rounds of Rest, enough to show that neither event is repeated after
  // the cycle.
  Step(8);
  EXPECT_THAT(recorder->Names(), ElementsAre("OnSpringApex", "OnSpringReset"));
}

}  // namespace
}  // namespace engine::testing::anim
