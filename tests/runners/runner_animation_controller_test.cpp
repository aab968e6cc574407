/*
 * Checks how a runner's animation component turns speed into the "runBlend" float and phase
 * changes into animator triggers. During the run cycle the blend is the speed divided by the
 * settings' speed, limited to the range 0 to 1; outside it the blend is 0. Triggers fire at the
 * call, whereas the blend appears only after the next frame, so the tests set a velocity or phase,
 * step, then read. The rival's variant takes its speed from a navigation agent, and the last tests
 * cover how empty references are filled.
 */
#include "runners/runner_animation_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "runner_animation_fixture.h"

namespace {

// Blends come from a square root and a division, so they are compared with a small tolerance; a
// blend that must be exactly 0 is mostly checked without one.
constexpr float kTolerance = 1e-4f;

// ---------------------------------------------------------------------------------------------
// Run blend

struct BlendCase {
  // One velocity and settings speed with the blend they must give. The name is printed by PrintTo,
  // so a failure shows the case and not raw bytes.
  const char* name;
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
  engine::Vector3 velocity;
  float speed;
  float expected;
};

class RunBlend : public RunnerAnimationTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(RunBlend, IsTheSpeedOverTheSettingsSpeedClampedToOne) {
  const BlendCase& c = GetParam();
  // The runner holds a pointer to these settings, so the value applies to it without being passed
  // on.
  settings.speed = c.speed;
  RunnerAnimationController& runner = AnimatedRunner();
  Step();
  BodyOf(runner).SetVelocity(c.velocity);
  runner.SetInRunCycle();
  Step();
  // GetVelocity is a length, not a vector or a signed forward speed: running backwards at 1.25
  // reports 1.25 and blends to 0.25 just as running forwards would.
  EXPECT_NEAR(runner.GetVelocity(), engine::Magnitude(c.velocity), kTolerance);
  EXPECT_NEAR(BlendOf(runner), c.expected, kTolerance);
  // The body keeps its velocity, and the blend stays put frame after frame.
  Step(5);
  EXPECT_NEAR(BlendOf(runner), c.expected, kTolerance);
}

// The ratio uses the full length of the velocity: (3, 0, 4) has length 5, and over a speed of 10
// gives 0.5; (2, -2, 1) has length 3, and over 6 also gives 0.5. With a settings speed of 0 or
// below, a moving runner shows 1 and a resting one shows 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunBlend,
    ::testing::Values(
        BlendCase{"AtRest", {0, 0, 0}, 5, 0}, BlendCase{"HalfSpeed", {0, 0, 2.5f}, 5, 0.5f},
        BlendCase{"QuarterSpeedBackwards", {0, 0, -1.25f}, 5, 0.25f}, BlendCase{"AtSpeed", {0, 0, 5}, 5, 1},
        BlendCase{"AboveSpeed", {0, 0, 12}, 5, 1}, BlendCase{"SidewaysAndForward", {3, 0, 4}, 10, 0.5f},
        // The vertical part of the velocity counts: a falling runner blends towards the run.
        BlendCase{"Falling", {0, -2.5f, 0}, 5, 0.5f}, BlendCase{"FallingWhileRunning", {2, -2, 1}, 6, 0.5f},
        BlendCase{"FastFall", {0, -30, 0}, 5, 1},
        // A speed of 0 or below would divide into NaN or a negative ratio.
        BlendCase{"ZeroSpeedAtRest", {0, 0, 0}, 0, 0}, BlendCase{"ZeroSpeedMoving", {0, 0, 0.5f}, 0, 1},
        BlendCase{"NegativeSpeedMoving", {0, 0, 0.5f}, -5, 1}));

TEST_F(RunnerAnimationTest, FreshRunnerShowsZeroWhateverItsSpeedUntilTheRunCycleStarts) {
  RunnerAnimationController& runner = AnimatedRunner();
  EXPECT_FALSE(runner.IsInRunCycle);
  Step();
  // This equals the settings' speed, so the blend would be 1 if the run cycle were on; the zeros
  // below therefore come from the flag and not from a resting body.
  BodyOf(runner).SetVelocity({0, 0, 5});
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    EXPECT_EQ(BlendOf(runner), 0) << "frame " << frame;
  }
  // Five frames at full speed must not have fired a trigger: phases start by a call, not by
  // movement.
  for (const char* trigger : kTriggers)
    EXPECT_FALSE(Anim(runner).IsTriggerSet(trigger)) << trigger;
  runner.SetInRunCycle();
  Step();
  EXPECT_NEAR(BlendOf(runner), 1, kTolerance);
}

TEST_F(RunnerAnimationTest, BlendFollowsTheSpeedFrameByFrame) {
  RunnerAnimationController& runner = AnimatedRunner();
  Step();
  runner.SetInRunCycle();
  // The settings speed is 5 here, so a speed of 1 gives 0.2 and 4 gives 0.8. Rising, clamped, zero
  // and rising again in consecutive frames shows that no smoothing carries over from the frame
  // before.
  const struct {
    engine::Vector3 velocity;
    float expected;
  } frames[] = {{{0, 0, 1}, 0.2f}, {{0, 0, 4}, 0.8f}, {{0, 0, 6}, 1}, {{0, 0, 0}, 0}, {{0, 3, 4}, 1}};
  for (const auto& f : frames) {
    BodyOf(runner).SetVelocity(f.velocity);
    Step();
    EXPECT_NEAR(BlendOf(runner), f.expected, kTolerance) << "velocity z " << f.velocity.z;
  }
}

// ---------------------------------------------------------------------------------------------
// Phase operations

struct PhaseCase {
  // One phase operation as a member pointer, with the single trigger it must fire and the
  // run-cycle flag it must leave behind.
  const char* name;
  friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
  void (RunnerAnimationController::*operation)();
  const char* trigger;
  bool inRunCycle;
};

class PhaseOperation : public RunnerAnimationTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseOperation, FiresItsTriggerAtOnceAndSetsTheRunCycleFlag) {
  const PhaseCase& c = GetParam();
  RunnerAnimationController& runner = AnimatedRunner();
  Step();
  BodyOf(runner).SetVelocity({0, 0, 5});
  // The flag is set directly because SetInRunCycle would fire "run", and with no transitions to
  // consume it that trigger would still be set when the operation's own is checked.
  runner.IsInRunCycle = true;
  Step();
  ASSERT_NEAR(BlendOf(runner), 1, kTolerance);

  (runner.*c.operation)();
  // At once, before any frame: only its own trigger is set.
  for (const char* trigger : kTriggers)
    EXPECT_EQ(Anim(runner).IsTriggerSet(trigger), std::string(trigger) == c.trigger) << trigger;
  // The flag was true before the call, so four of the operations have to clear it, while
  // SetInRunCycle has to leave it on.
  EXPECT_EQ(runner.IsInRunCycle, c.inRunCycle);
  // The next update writes 0 whatever the speed, unless it was the run cycle.
  Step();
  // The body still moves at 5, so a drop from 1 to 0 can come only from the cleared flag.
  EXPECT_NEAR(BlendOf(runner), c.inRunCycle ? 1.0f : 0.0f, kTolerance);
}

// The trigger strings must match the parameter names the fixture adds to its controller. Note that
// the flying phase uses "jump" and the jump charge uses "charge".
INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseOperation,
    ::testing::Values(PhaseCase{"InRunCycle", &RunnerAnimationController::SetInRunCycle, "run", true},
                      PhaseCase{"Idle", &RunnerAnimationController::SetIdleAnimation, "idle", false},
                      PhaseCase{"Flying", &RunnerAnimationController::SetFlyingAnimation, "jump", false},
                      PhaseCase{"JumpCharge", &RunnerAnimationController::SetJumpChargeAnimation, "charge",
                                false},
                      PhaseCase{"Land", &RunnerAnimationController::SetLandAnimation, "land", false}));

// The rival's spring handler sets the flag without a trigger of its own.
TEST_F(RunnerAnimationTest, FlagSetDirectlyStartsAndStopsTheBlendWithoutATrigger) {
  RunnerAnimationController& runner = AnimatedRunner();
  Step();
  BodyOf(runner).SetVelocity({0, 0, 2.5f});
  runner.IsInRunCycle = true;
  Step();
  EXPECT_NEAR(BlendOf(runner), 0.5f, kTolerance);
  // Clearing the flag must write a 0, not merely stop writing, or the animator would keep the last
  // blend of 0.5.
  runner.IsInRunCycle = false;
  Step();
  EXPECT_EQ(BlendOf(runner), 0);
  for (const char* trigger : kTriggers)
    EXPECT_FALSE(Anim(runner).IsTriggerSet(trigger)) << trigger;
}

// Rival pacing writes the shared settings' speed in its Update, after this component's own
// place in the frame: the blend written later in the same frame uses the new speed, and it
// replaces any value written to "runBlend" during the frame's updates.
TEST_F(RunnerAnimationTest, BlendIsWrittenAfterAllFrameUpdates) {
  RunnerAnimationController& runner = AnimatedRunner();
  // The probe is added after the animation component and stands in for pacing, so its Update comes
  // later in the frame's order.
  auto& pacing = runner.gameObject().AddComponent<UpdateProbe>();
  Step();
  BodyOf(runner).SetVelocity({0, 0, 5});
  runner.SetInRunCycle();
  Step();
  ASSERT_NEAR(BlendOf(runner), 1, kTolerance);
  // Both writes happen during Update. The later blend must read the new speed, 5 / 10 = 0.5, and
  // overwrite the 0.9; a blend computed in the component's own Update would leave 0.9 in the
  // animator.
  pacing.onUpdate = [&] {
    settings.speed = 10;
    runner.charAnimator->SetFloat("runBlend", 0.9f);
  };
  Step();
  EXPECT_NEAR(BlendOf(runner), 0.5f, kTolerance);
}

// ---------------------------------------------------------------------------------------------
// The rival's variant

TEST_F(RunnerAnimationTest, RivalTakesItsSpeedFromTheAgentNotTheBody) {
  auto& rival = AnimatedRunner<EnemyRunnerAnimationController>();
  auto& agent = rival.gameObject().AddComponent<FakeAgent>();
  rival.ai = &agent;
  Step();
  // The body would give a blend of 1 throughout, so the cases expecting 0.5 or 0 fail if the
  // body's velocity is used.
  BodyOf(rival).SetVelocity({0, 0, 5});
  rival.SetInRunCycle();
  // The agent's vertical part counts as well: (0, -3, 4) has length 5 and gives 1, while (1.5, 0,
  // -2) has length 2.5 and gives 0.5.
  const struct {
    engine::Vector3 agentVelocity;
    float expected;
  } cases[] = {{{0, 0, 2.5f}, 0.5f}, {{0, 0, 0}, 0}, {{0, -3, 4}, 1}, {{1.5f, 0, -2}, 0.5f}, {{0, 0, 9}, 1}};
  for (const auto& c : cases) {
    agent.velocity = c.agentVelocity;
    Step();
    EXPECT_NEAR(rival.GetVelocity(), engine::Magnitude(c.agentVelocity), kTolerance);
    EXPECT_NEAR(BlendOf(rival), c.expected, kTolerance) << "agent z " << c.agentVelocity.z;
  }
  // Called through the base class, the replaced operation still answers.
  RunnerAnimationController& asBase = rival;
  // No frame is stepped after this, so GetVelocity must ask the agent at the call and not return a
  // value stored in the last frame.
  agent.velocity = {0, 0, 1};
  EXPECT_NEAR(asBase.GetVelocity(), 1, kTolerance);
}

TEST_F(RunnerAnimationTest, RivalBlendIsZeroOutsideTheRunCycle) {
  auto& rival = AnimatedRunner<EnemyRunnerAnimationController>();
  auto& agent = rival.gameObject().AddComponent<FakeAgent>();
  rival.ai = &agent;
  agent.velocity = {0, 0, 5};
  rival.SetInRunCycle();
  Step();
  EXPECT_NEAR(BlendOf(rival), 1, kTolerance);
  // The agent keeps its speed of 5, so the variant must respect the same run-cycle flag as the
  // base component.
  rival.SetJumpChargeAnimation();
  Step();
  EXPECT_EQ(BlendOf(rival), 0);
}

// ---------------------------------------------------------------------------------------------
// Filling references

TEST_F(RunnerAnimationTest, EmptyReferencesAreFilledFromTheRunnerAndItsChildren) {
  engine::Template runner("runner", [&](engine::GameObject& root) {
    root.AddComponent<engine::Rigidbody>().useGravity = false;
    // The first animator below the runner, even on an inactive child; not a later one.
    engine::GameObject& model = root.CreateChild("Model");
    model.SetActive(false);
    model.AddComponent<engine::Animator>(controller.get());
    root.CreateChild("Other").AddComponent<engine::Animator>(controller.get());
    root.AddComponent<RunnerAnimationController>().characterSettings = &settings;
  });
  engine::GameObject& root = engine.GetScene().Instantiate(runner);
  auto& animation = *root.GetComponent<RunnerAnimationController>();
  // No frame has been stepped, so the references must be filled by the time Instantiate returns.
  EXPECT_EQ(animation.rigidbody.Get(), root.GetComponent<engine::Rigidbody>());
  EXPECT_EQ(animation.charAnimator.Get(),
            root.transform().Find("Model")->gameObject().GetComponent<engine::Animator>());
}

TEST_F(RunnerAnimationTest, ReferencesSetInTheSceneAreKept) {
  engine::Template runner("runner", [&](engine::GameObject& root) {
    root.AddComponent<engine::Rigidbody>().useGravity = false;
    // The runner has a body and an animator of its own, so filling references that are already set
    // would swap in these and be noticed.
    auto& own = root.AddComponent<engine::Animator>(controller.get());
    (void)own;
    engine::GameObject& elsewhere = root.CreateChild("Elsewhere");
    auto& otherBody = elsewhere.AddComponent<engine::Rigidbody>();
    otherBody.useGravity = false;
    auto& chosen = elsewhere.AddComponent<engine::Animator>(controller.get());
    auto& animation = root.AddComponent<RunnerAnimationController>();
    animation.rigidbody = &otherBody;
    animation.charAnimator = &chosen;
    animation.characterSettings = &settings;
  });
  engine::GameObject& root = engine.GetScene().Instantiate(runner);
  auto& animation = *root.GetComponent<RunnerAnimationController>();
  // The expected components are looked up on the created object, since the references taken while
  // building it are local to the builder.
  engine::GameObject& elsewhere = root.transform().Find("Elsewhere")->gameObject();
  EXPECT_EQ(animation.rigidbody.Get(), elsewhere.GetComponent<engine::Rigidbody>());
  EXPECT_EQ(animation.charAnimator.Get(), elsewhere.GetComponent<engine::Animator>());
}

}  // namespace
