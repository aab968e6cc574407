/*
 * Rolls runners with real rigid bodies into a finish line and checks what follows: the line
 * records the runner in the shared finished list, and its RunnerEndingBehaviour claims the nearest
 * free slot, glides there, turns round and reports its place. The fixture owns the three lists
 * that connect line, slots and runners, and logs each report in placements. Slots must be added
 * before a runner arrives, since a runner that finds none free is recorded but gets no placement
 * and no trigger. Times are given in seconds and turned into steps of 0.02 s.
 */
#include "race/finish_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "runners/player_controller.h"

namespace {

// A finish line across the track at z = 10 and runners that roll into it on
// real bodies, without gravity.
class FinishLineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  FinishLineTest() {
    engine::AnimatorControllerBuilder builder("runner");
    builder.AddTrigger("win").AddTrigger("lose");
    builder.AddState("Run", nullptr);
    controller = builder.Build();

    engine::Template line("finish line", [this](engine::GameObject& root) {
      root.transform().SetPosition({0, 0, 10});
      // Centred on z = 10 and 0.2 deep, so its near face is at z = 9.9; 20 wide, it covers the x
      // of each runner used below.
      root.AddComponent<engine::BoxCollider>().size = {20, 4, 0.2f};
      root.AddComponent<FinishLine>().finishedRunners = &finished;
    });
    engine.GetScene().Instantiate(line);
  }

  // The order of the calls fixes the index in slots, which the tests use to look a slot up again.
  void AddSlot(engine::Vector3 at) {
    engine::GameObject& slot = engine.GetScene().CreateObject("slot");
    slot.transform().SetPosition(at);
    slot.AddComponent<FinishLineSlot>();
    slots.Add(&slot);
  }

  enum class Kind { Rival, Player, RivalWithAgent };
  // Shorthand for the tests that only tell player from rival; it forwards to the overload below.
  RunnerEndingBehaviour& AddRunner(engine::Vector3 at, float speed, bool player = false) {
    return AddRunner(at, speed, player ? Kind::Player : Kind::Rival);
  }
  RunnerEndingBehaviour& AddRunner(engine::Vector3 at, float speed, Kind kind) {
    const bool player = kind == Kind::Player;
    engine::Template runner("runner", [&](engine::GameObject& root) {
      root.transform().SetPosition(at);
      root.AddComponent<engine::Rigidbody>().useGravity = false;
      root.AddComponent<engine::SphereCollider>();
      root.AddComponent<engine::Animator>(controller.get());
      if (player) root.AddComponent<PlayerController>();
      if (kind == Kind::RivalWithAgent) root.AddComponent<engine::NavMeshAgent>();
      auto& ending = root.AddComponent<RunnerEndingBehaviour>();
      ending.finishLineSlotsList = &slots;
      ending.finishedRunnersList = &finished;
      ending.allRunnersList = &all;
      // As the runner templates bind it: the body stops being pushed by physics
      // once the glide takes over.
      ending.onReachedEnding.Add([&root] { root.GetComponent<engine::Rigidbody>()->SetKinematic(true); });
      // The name is read when the event fires, not here, so the log shows the name given after
      // Instantiate.
      ending.onFinishedMove.Add([this, &root](int place) { placements.emplace_back(root.Name(), place); });
    });
    engine::GameObject& go = engine.GetScene().Instantiate(runner);
    // The count is taken before the runner is added, so numbering starts at 0 and matches the
    // runner's index in all.
    go.SetName("runner " + std::to_string(all.Count()));
    go.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, speed});
    all.Add(&go);
    return *go.GetComponent<RunnerEndingBehaviour>();
  }

  // Adding 0.5 before the cast rounds to the nearest step; plain truncation would lose a step
  // whenever the quotient falls just under a whole number. 1.5 s gives 75 steps.
  void StepSeconds(float seconds) { engine.StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  // The controller, the lists and the log come before the engine so that they outlive it:
  // animators, runners and listeners in the scene refer to them.
  std::unique_ptr<const engine::AnimatorController> controller;
  engine::ObjectList finished, slots, all;
  std::vector<std::pair<std::string, int>> placements;
  engine::Engine engine;
};

TEST_F(FinishLineTest, ArrivalGlidesToTheNearestFreeSlotTurnsAndReportsItsPlace) {
  AddSlot({-3, 0, 14});
  AddSlot({1, 0, 14});
  // From x = 1.5 the slot at x = 1 is 0.5 away sideways and the one at x = -3 is 4.5 away, so
  // index 1 must be claimed. At 8 units per second the 5 units to the line take at most 0.625 s,
  // inside the first second.
  RunnerEndingBehaviour& runner = AddRunner({1.5f, 0, 5}, 8);
  StepSeconds(1.0f);
  ASSERT_EQ(finished.Count(), 1);
  EXPECT_TRUE(slots.GetAs<engine::GameObject>(1)->GetComponent<FinishLineSlot>()->isOccupied);
  EXPECT_FALSE(slots.GetAs<engine::GameObject>(0)->GetComponent<FinishLineSlot>()->isOccupied);
  StepSeconds(0.5f);
  const engine::Vector3 at = runner.transform().Position();
  EXPECT_NEAR(at.x, 1, 0.05f);
  EXPECT_NEAR(at.z, 14, 0.05f);
  EXPECT_NEAR(std::abs(runner.transform().Forward().z), 1, 1e-3f);
  EXPECT_LT(runner.transform().Forward().z, 0);  // turned to face back down the track
  EXPECT_EQ(placements, (std::vector<std::pair<std::string, int>>{{"runner 0", 0}}));
  // Alone in the race, the first is also the last.
  EXPECT_TRUE(runner.animator->IsTriggerSet("lose"));
  EXPECT_FALSE(runner.animator->IsTriggerSet("win"));
}

// Both start at the same z with the same speed, so they touch the line in one step. The slot at x
// = 0 is the nearer one for both, 1 away against 7 for a and 5 for b, so the loser of the claim
// must take x = 6.
TEST_F(FinishLineTest, TwoArrivalsInOneStepClaimSlotsInContactOrder) {
  AddSlot({0, 0, 14});
  AddSlot({6, 0, 14});
  RunnerEndingBehaviour& a = AddRunner({-1, 0, 5}, 8);
  RunnerEndingBehaviour& b = AddRunner({1, 0, 5}, 8);
  StepSeconds(2.0f);
  ASSERT_EQ(finished.Count(), 2);
  EXPECT_EQ(finished.Get(0), &a.gameObject());
  // The first recorded takes the nearer slot; the other glides to the far end.
  EXPECT_NEAR(a.transform().Position().x, 0, 0.05f);
  EXPECT_NEAR(b.transform().Position().x, 6, 0.05f);
  EXPECT_TRUE(a.animator->IsTriggerSet("win"));
  EXPECT_TRUE(b.animator->IsTriggerSet("lose"));  // last of two
}

TEST_F(FinishLineTest, RunnerIsRecordedOnceAndOnlyItsOwnObjectCounts) {
  AddSlot({0, 0, 14});
  // Standing still ten units from the line, the runner makes no contact of its own; the only
  // touches are the ones passed in by hand below.
  RunnerEndingBehaviour& runner = AddRunner({0, 0, 0}, 0);
  engine.Step(kStep);
  auto& line = *engine.GetScene().Find("finish line")->GetComponent<FinishLine>();
  engine::Collision touch;
  touch.gameObject = &runner.gameObject();
  line.OnCollisionEnter(touch);
  line.OnCollisionEnter(touch);
  // A child without a RunnerEndingBehaviour of its own: a touch by it must not be credited to the
  // runner above it.
  engine::GameObject& part = runner.gameObject().CreateChild("arm");
  touch.gameObject = &part;
  line.OnCollisionEnter(touch);
  EXPECT_EQ(finished.Count(), 1);
  StepSeconds(1.0f);
  EXPECT_EQ(placements.size(), 1u);
}

TEST_F(FinishLineTest, PlayerLosesItsRunInputAndAFullRowLeavesALateRunnerWhereItIs) {
  AddSlot({0, 0, 14});
  RunnerEndingBehaviour& first = AddRunner({0, 0, 5}, 8, /*player=*/true);
  StepSeconds(1.5f);
  EXPECT_FALSE(first.gameObject().GetComponent<PlayerController>()->enabled());

  // The only slot is already taken by the first runner. This one still reaches the line within the
  // second, so it counts as finished without being placed.
  RunnerEndingBehaviour& late = AddRunner({4, 0, 5}, 8);
  StepSeconds(1.0f);
  EXPECT_EQ(finished.Count(), 2);
  EXPECT_EQ(placements.size(), 1u);  // no slot: no placement, no trigger
  EXPECT_FALSE(late.animator->IsTriggerSet("win") || late.animator->IsTriggerSet("lose"));
}

// A rival's landing after its ending throw switches its agent's movement back
// on: only a disabled agent stays out of the glide to the slot.
TEST_F(FinishLineTest, RivalsAgentIsSwitchedOffAndDisabledAtTheFinish) {
  AddSlot({0, 0, 14});
  RunnerEndingBehaviour& rival = AddRunner({0, 0, 5}, 8, Kind::RivalWithAgent);
  auto& agent = *rival.gameObject().GetComponent<engine::NavMeshAgent>();
  // Covers the run to the line, at most 0.625 s, and leaves time for the glide.
  StepSeconds(1.5f);
  ASSERT_EQ(finished.Count(), 1);
  EXPECT_FALSE(agent.canMove);
  EXPECT_FALSE(agent.enabled());
}

}  // namespace
