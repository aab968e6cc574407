// The runner's body and its animator controller asset: the parts and their layout, the
// parameters every caller fires, the state graph the triggers drive, and the poses that show.

#include "scene/runner_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

// Frame counts below are sixtieths of a second, so 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 77;

const char* const kParts[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"};

// Descends one slash-separated name at a time and returns null at the first missing child.
// "Body/ArmL" looks up "Body", then "ArmL"; an empty path gives the root itself.
engine::Transform* FindPath(engine::Transform& root, std::string_view path) {
  engine::Transform* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and substr then takes the whole remaining name.
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

class RunnerBodyTest : public ::testing::Test {
 protected:
  RunnerBodyTest() {
    root = &engine.GetScene().CreateObject("Runner");
    // Away from the world origin, so a check that mixes up world and runner coordinates fails.
    root->transform().SetPosition({3, 1, -2});
    BuildRunnerBody(*root);
    animator = root->GetComponent<engine::Animator>();
  }

  engine::Transform& Part(std::string_view path) {
    engine::Transform* t = FindPath(root->transform(), path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  // Where a limb points (its mesh hangs along local -y from its joint), in world space.
  engine::Vector3 LimbDirection(std::string_view path) {
    return Part(path).TransformDirection(engine::Vector3Down);
  }
  // A limb's far end (foot or hand) in the runner's own frame.
  engine::Vector3 LimbEnd(std::string_view path) {
    // Goes from limb space to world and back into the root's space, which cancels the root's
    // offset, so a foot reads about -1 in y wherever the runner stands.
    return root->transform().InverseTransformPoint(Part(path).TransformPoint({0, -1, 0}));
  }
  std::string State() const { return std::string(animator->GetCurrentAnimatorStateInfo().name); }
  void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }
  // Two frames are enough to see the new state but leave short states such as "land" still
  // playing; pass more to let the pose settle.
  void Fire(const char* trigger, int frames = 2) {
    animator->SetTrigger(trigger);
    Step(frames);
  }
  // Fires the triggers that lead from idle to `state` and lets it settle.
  void GoTo(std::string_view state) {
    // The first frame puts the animator into idle before a trigger arrives. For "idle" nothing
    // else is fired, and a state without a line here, such as "land", fails the check at the end.
    Step();
    if (state == "run") Fire("run", 30);
    if (state == "charge") Fire("charge", 30);
    if (state == "jump") Fire("jump", 30);
    if (state == "win") Fire("win", 30);
    if (state == "lose") Fire("lose", 30);
    ASSERT_EQ(State(), state);
  }

  // Declared before the engine, so it also captures what is logged while the engine and the body
  // are built, and outlives both.
  engine::LogCapture log;
  // The fixed seed makes the drawn win and lose variants the same on each run.
  engine::Engine engine{engine::EngineSettings{kSeed}};
  engine::GameObject* root = nullptr;
  engine::Animator* animator = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The asset

TEST(RunnerController, BuildsWithoutErrorsAndIsSharedByEveryRunner) {
  engine::LogCapture log;
  EXPECT_NE(MakeRunnerAnimatorController(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Equal addresses mean one shared controller, so whatever differs between runners has to live in
  // their animators.
  EXPECT_EQ(&RunnerAnimatorController(), &RunnerAnimatorController());

  engine::Engine engine;
  engine::GameObject& a = engine.GetScene().CreateObject("A");
  engine::GameObject& b = engine.GetScene().CreateObject("B");
  BuildRunnerBody(a);
  BuildRunnerBody(b);
  EXPECT_EQ(a.GetComponent<engine::Animator>()->Controller(), &RunnerAnimatorController());
  EXPECT_EQ(b.GetComponent<engine::Animator>()->Controller(), &RunnerAnimatorController());
}

TEST(RunnerController, HasTheParametersEveryCallerFires) {
  const engine::AnimatorController& c = RunnerAnimatorController();
  using Type = engine::AnimatorParameterType;
  // This list must be complete: the size check below also fails for a parameter the controller has
  // and the list lacks.
  const std::pair<const char*, Type> expected[] = {{"runBlend", Type::Float},   {"run", Type::Trigger},
                                                   {"idle", Type::Trigger},     {"jump", Type::Trigger},
                                                   {"charge", Type::Trigger},   {"land", Type::Trigger},
                                                   {"win", Type::Trigger},      {"lose", Type::Trigger},
                                                   {"winVariant", Type::Float}, {"loseVariant", Type::Float}};
  for (const auto& [name, type] : expected) {
    const int index = c.FindParameter(name);
    // Stops before the cast, since a negative index turned into size_t would read far outside the
    // parameter list.
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(c.Parameters()[static_cast<size_t>(index)].type, type) << name;
  }
  EXPECT_EQ(c.Parameters().size(), std::size(expected));
  for (const char* state : {"idle", "run", "charge", "jump", "land", "win", "lose"})
    EXPECT_GE(c.FindState(0, state), 0) << state;
  EXPECT_EQ(c.GetLayer(0).defaultState, c.FindState(0, "idle"));
}

// ---------------------------------------------------------------------------------------------
// The body

TEST_F(RunnerBodyTest, PartsFormARunnerTwoUnitsTallAroundItsOrigin) {
  // Asserted before any measuring, because Part dereferences whatever it finds.
  for (const char* path : kParts)
    ASSERT_NE(FindPath(root->transform(), path), nullptr) << path;
  EXPECT_EQ(Part("Body").Parent(), &root->transform());
  EXPECT_EQ(Part("Body").LocalScale(), engine::Vector3One) << "the parts would inherit its scale";
  // Feet on y = -1 and the head's top near +1, in the runner's frame.
  EXPECT_NEAR(LimbEnd("Body/LegL").y, -1, 0.02f);
  EXPECT_NEAR(LimbEnd("Body/LegR").y, -1, 0.02f);
  engine::Transform& head = Part("Body/Head");
  // The head's position is its centre, so half its scaled height on top of that gives the crown.
  const float headTop =
      root->transform().InverseTransformPoint(head.Position()).y + 0.5f * head.LossyScale().y;
  EXPECT_NEAR(headTop, 1, 0.05f);
  // Left parts on -x, right ones on +x, mirrored; hands above the feet.
  for (const char* side : {"Arm", "Leg"}) {
    const engine::Vector3 l = Part(std::string("Body/") + side + "L").LocalPosition();
    const engine::Vector3 r = Part(std::string("Body/") + side + "R").LocalPosition();
    EXPECT_LT(l.x, 0) << side;
    EXPECT_FLOAT_EQ(l.x, -r.x) << side;
    EXPECT_FLOAT_EQ(l.y, r.y) << side;
  }
  // With the feet at -1 the hands have to hang above about -0.5.
  EXPECT_GT(LimbEnd("Body/ArmL").y, LimbEnd("Body/LegL").y + 0.5f);
  // Every part is within the runner's 2 units.
  for (const char* path : kParts) {
    // This measures joints and centres, not mesh edges, hence bounds tighter than the full height
    // of 2.
    const engine::Vector3 p = root->transform().InverseTransformPoint(Part(path).Position());
    EXPECT_LT(std::abs(p.x), 0.6f) << path;
    EXPECT_LT(std::abs(p.y), 1.0f) << path;
  }
}

TEST_F(RunnerBodyTest, MotionsNeverMoveTheRunnerItself) {
  const engine::Vector3 position = root->transform().LocalPosition();
  // "win" has to come last, because that state answers no later trigger.
  for (const char* trigger : {"run", "charge", "jump", "land", "idle", "win"}) {
    animator->SetFloat("runBlend", 1);
    Fire(trigger, 40);
    // Compared without tolerance: clips may pose Body and its children, and a single key on the
    // root would show up here.
    EXPECT_EQ(root->transform().LocalPosition(), position) << trigger;
    EXPECT_EQ(root->transform().LocalRotation(), engine::QuaternionIdentity()) << trigger;
    EXPECT_EQ(root->transform().LocalScale(), engine::Vector3One) << trigger;
  }
}

// ---------------------------------------------------------------------------------------------
// The state graph

struct FlowCase {
  const char* name;
  friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::pair<const char*, const char*>> steps;  // trigger fired, state after it
};

// Combines the runner fixture with a parameter, so each flow starts with a new engine and a runner
// in idle.
class Flow : public RunnerBodyTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(Flow, TriggersLeadToTheirStates) {
  Step();
  ASSERT_EQ(State(), "idle");
  for (const auto& [trigger, state] : GetParam().steps) {
    // Twenty frames have to suit both sides: long enough to reach the next state, yet short enough
    // that "land", which moves on to "run" unprompted, is still playing.
    Fire(trigger, 20);
    EXPECT_EQ(State(), state) << "after " << trigger;
  }
  // Covers the whole flow including the build, so a warning fails the case even when all the
  // states match.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// The steps of a case run in sequence on one runner, so each pair depends on those before it.
// Pairs whose trigger and state differ, such as "run" leading to "win", state that the trigger is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flow,
    ::testing::Values(
        FlowCase{"SpringCycle", {{"run", "run"}, {"charge", "charge"}, {"jump", "jump"}, {"land", "land"}}},
        FlowCase{"IdleAndBack", {{"run", "run"}, {"idle", "idle"}, {"run", "run"}}},
        FlowCase{"ChargeStraightFromIdle", {{"charge", "charge"}, {"run", "run"}}},
        FlowCase{"LandOnASpringAndChargeAgain", {{"jump", "jump"}, {"land", "land"}, {"charge", "charge"}}},
        FlowCase{"IdleInFlight", {{"jump", "jump"}, {"idle", "idle"}}},
        // The end of the race is final: a landing's late "run" does not end the cheer.
        FlowCase{"WinIsFinal",
                 {{"jump", "jump"}, {"win", "win"}, {"land", "win"}, {"run", "win"}, {"lose", "win"}}},
        FlowCase{"LoseIsFinal", {{"run", "run"}, {"lose", "lose"}, {"idle", "lose"}, {"win", "lose"}}},
        FlowCase{"WinFromCharge", {{"charge", "charge"}, {"win", "win"}}}));

TEST_F(RunnerBodyTest, LandingMovesOnToRunByItself) {
  GoTo("jump");
  Fire("land", 2);
  EXPECT_EQ(State(), "land");
  // No trigger is fired during this second, so only a transition of the controller's own can leave
  // "land".
  Step(60);
  EXPECT_EQ(State(), "run");
}

// SetInRunCycle while already running must not leave "run" set, or it would pull the runner out
// of the next state (the charge on a spring) straight back into the run.
TEST_F(RunnerBodyTest, TriggerOfTheStateAlreadyPlayingDoesNotLinger) {
  // The rounds share one runner: idle ends in jump, run and charge are each entered from jump and
  // return to it, and the last round finds the runner already jumping.
  for (const char* state : {"idle", "run", "charge", "jump"}) {
    SCOPED_TRACE(state);
    if (state != std::string_view("idle")) Fire(state, 20);
    Step();
    ASSERT_EQ(State(), state);
    Fire(state, 2);
    EXPECT_FALSE(animator->IsTriggerSet(state));
    // The follow-up has to differ from the state under test, or the change would prove nothing.
    const char* next = state == std::string_view("jump") ? "charge" : "jump";
    Fire(next, 2);
    // A leftover trigger would get half a second here to pull the runner back out of the new
    // state.
    Step(30);
    EXPECT_EQ(State(), next);
  }
}

TEST_F(RunnerBodyTest, WinAndLosePickTheirVariantFromTheEnginesRandomSource) {
  Step();
  // Seeded after the first frame, so the draw on entering "win" is the first of the sequence and a
  // second generator with the same seed can repeat it.
  engine.GetRandom().Seed(kSeed);
  engine::Random replay(kSeed);
  Fire("win");
  // Range leaves out its upper bound: draws 0, 1 and 2 become the blend values 0, 0.5 and 1.
  EXPECT_FLOAT_EQ(animator->GetFloat("winVariant"), 0.5f * static_cast<float>(replay.Range(0, 3)));

  engine::GameObject& other = engine.GetScene().CreateObject("Other");
  BuildRunnerBody(other);
  auto& otherAnimator = *other.GetComponent<engine::Animator>();
  Step();
  otherAnimator.SetTrigger("lose");
  Step(2);
  // The second draw of the same sequence. Another draw from the engine's source between the two
  // triggers would shift it and break the match.
  EXPECT_FLOAT_EQ(otherAnimator.GetFloat("loseVariant"), static_cast<float>(replay.Range(0, 2)));
}

TEST_F(RunnerBodyTest, EveryWinAndLoseVariantAppearsAcrossRunners) {
  std::set<float> wins;
  std::set<float> losses;
  for (int i = 0; i < 40; ++i) {
    engine::GameObject& runner = engine.GetScene().CreateObject("Runner " + std::to_string(i));
    BuildRunnerBody(runner);
    auto& a = *runner.GetComponent<engine::Animator>();
    // Odd numbers win and even ones lose, giving 20 draws for three win variants and 20 for two
    // lose variants.
    a.SetTrigger(i % 2 ? "win" : "lose");
  }
  Step(3);
  for (engine::Animator* a : engine.GetScene().FindObjectsByType<engine::Animator>()) {
    if (a == animator) continue;
    const std::string state(a->GetCurrentAnimatorStateInfo().name);
    if (state == "win") wins.insert(a->GetFloat("winVariant"));
    if (state == "lose") losses.insert(a->GetFloat("loseVariant"));
  }
  // Exact comparison of floats works because 0, 0.5 and 1 have exact binary forms.
  EXPECT_EQ(wins, (std::set<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(losses, (std::set<float>{0.0f, 1.0f}));
}

// ---------------------------------------------------------------------------------------------
// What shows

// Pitch of a hanging limb: positive when its end is behind its joint (-z), in its parent's frame.
float Swing(engine::Transform& limb) {
  // Uses the local rotation, so a lean of the body does not count. A limb hanging straight down
  // gives atan2(0, 1) = 0; an end direction of (0, -0.87, -0.5) gives about +30 degrees.
  const engine::Vector3 d = engine::Rotate(limb.LocalRotation(), engine::Vector3Down);
  return -std::atan2(d.z, -d.y) * engine::kRad2Deg;
}

TEST_F(RunnerBodyTest, RunCycleSwingsLegsAndArmsOppositeEachOther) {
  GoTo("run");
  animator->SetFloat("runBlend", 1);
  Step(20);
  float minSwing = 0;
  float maxSwing = 0;
  // One second has to hold a full stride, since both extremes are checked after the loop.
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    const float legL = Swing(Part("Body/LegL"));
    minSwing = std::min(minSwing, legL);
    maxSwing = std::max(maxSwing, legL);
    // The right leg mirrors the left to within half a degree in every frame, not just at the
    // extremes.
    EXPECT_NEAR(Swing(Part("Body/LegR")), -legL, 0.5f) << frame;
    // The left arm swings with the right leg.
    if (std::abs(legL) > 10) {
      // A negative product means opposite signs. Small leg angles are left out, because near the
      // crossing a slight offset could flip the sign.
      EXPECT_LT(Swing(Part("Body/ArmL")) * legL, 0) << frame;
    }
  }
  EXPECT_LT(minSwing, -25);
  EXPECT_GT(maxSwing, 25);
}

TEST_F(RunnerBodyTest, RunBlendScalesTheStrideFromStandingToFullRun) {
  GoTo("run");
  // The bands do not overlap, so the stride has to grow with the blend. Half of a full swing of 33
  // degrees is 16.5, well inside 12 to 23.
  const struct {
    float blend;
    float minAmplitude;
    float maxAmplitude;
  } cases[] = {{0, 0, 1}, {0.5f, 12, 23}, {1, 30, 36}};
  for (const auto& c : cases) {
    animator->SetFloat("runBlend", c.blend);
    // Lets the new blend take effect before the peak is measured, so the previous case's wider or
    // narrower stride is not counted.
    Step(20);
    float amplitude = 0;
    for (int frame = 0; frame < 80; ++frame) {
      Step();
      amplitude = std::max(amplitude, std::abs(Swing(Part("Body/LegL"))));
    }
    EXPECT_GE(amplitude, c.minAmplitude) << "blend " << c.blend;
    EXPECT_LE(amplitude, c.maxAmplitude) << "blend " << c.blend;
  }
}

TEST_F(RunnerBodyTest, ChargeCrouchesWithTheFeetKeptDown) {
  // Read before any frame runs, so it is the height as built and not a posed one.
  const float standing = Part("Body").LocalPosition().y;
  GoTo("charge");
  EXPECT_LT(Part("Body").LocalPosition().y, standing - 0.2f);
  // The legs are children of Body and sink with it, so the charge pose has to make up for the drop
  // to keep the feet at -1.
  EXPECT_NEAR(LimbEnd("Body/LegL").y, -1, 0.05f);
  EXPECT_NEAR(LimbEnd("Body/LegR").y, -1, 0.05f);
  EXPECT_GT(Swing(Part("Body/ArmL")), 30) << "arms wound back";
}

TEST_F(RunnerBodyTest, JumpThrowsTheArmsUp) {
  GoTo("jump");
  // For a unit direction, y above 0.9 means within about 26 degrees of straight up.
  EXPECT_GT(LimbDirection("Body/ArmL").y, 0.9f);
  EXPECT_GT(LimbDirection("Body/ArmR").y, 0.9f);
}

// Each cheer raises an arm above the shoulder at some point of its cycle.
TEST_F(RunnerBodyTest, EveryWinVariantCheers) {
  GoTo("win");
  for (float variant : {0.0f, 0.5f, 1.0f}) {
    // Entering "win" draws a variant at random, so the value is overwritten afterwards to visit
    // all three in turn.
    animator->SetFloat("winVariant", variant);
    Step(20);
    float highest = -1;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      // Keeps the best of both arms over the second, so one arm raised once is enough. The limit
      // of 0.7 is about 45 degrees above the horizontal.
      highest = std::max({highest, LimbDirection("Body/ArmL").y, LimbDirection("Body/ArmR").y});
    }
    EXPECT_GT(highest, 0.7f) << "variant " << variant;
  }
}

// Each way of losing hangs the head and keeps the arms down.
TEST_F(RunnerBodyTest, EveryLoseVariantSlumps) {
  GoTo("lose");
  for (float variant : {0.0f, 1.0f}) {
    animator->SetFloat("loseVariant", variant);
    Step(30);
    // Twelve samples over two seconds, and each one has to hold, unlike the cheer, where a single
    // peak will do.
    for (int frame = 0; frame < 120; frame += 10) {
      Step(10);
      // The face has to point more than about 24 degrees below the horizontal.
      EXPECT_LT(Part("Body/Head").Forward().y, -0.4f) << "variant " << variant;
      EXPECT_LT(LimbDirection("Body/ArmL").y, -0.9f) << "variant " << variant;
    }
  }
}

TEST_F(RunnerBodyTest, IdleStandsWithArmsAndLegsDown) {
  Step(30);
  ASSERT_EQ(State(), "idle");
  // A y below -0.99 allows a lean of about 8 degrees, which leaves room for a slight idle sway.
  for (const char* limb : {"Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"})
    EXPECT_LT(LimbDirection(limb).y, -0.99f) << limb;
  EXPECT_NEAR(LimbEnd("Body/LegL").y, -1, 0.02f);
}

}  // namespace
