// The path-following agent on a Recast mesh, moved through its Rigidbody by
// the physics world: reaching a target round the block, the can-move switch,
// re-planning after a rescan, airborne and kinematic bodies, the destination
// setter following a moving target, and making way at a wall.

#include "nav_fixture.h"
#include "platform/nav/ai_destination_setter.h"

namespace engine::testing {
namespace {

using NavMeshAgentTest = NavTest;

TEST_F(NavMeshAgentTest, ReachesTargetBehindTheBlockWithoutCrossingIt) {
  BuildLevel();
  GameObject& runner = Runner({0, 0, -8});
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.SetDestination({0, 1, 8});
  ASSERT_TRUE(agent.HasPath());
  EXPECT_GT(agent.RemainingDistance(), 16.0f);  // longer than the straight 16 m

  float topSpeed = 0;
  int steps = 0;
  for (; steps < 500 && FlatDistance(runner.transform().Position(), {0, 0, 8}) > 0.2f; ++steps) {
    Step();
    const Vector3 p = runner.transform().Position();
    ASSERT_FALSE(std::abs(p.x) < 3.0f && std::abs(p.z) < 1.0f) << "inside the block at step " << steps;
    ASSERT_GT(p.y, 0.5f) << "fell off the floor at step " << steps;
    topSpeed = std::max(topSpeed, glm::length(agent.Velocity()));
  }
  // About 17.5 m at 3.5 m/s: 5 s plus speeding up and braking.
  EXPECT_LT(steps * kStep, 8.0f);
  EXPECT_LE(topSpeed, agent.maxSpeed + 0.01f);
  EXPECT_GT(topSpeed, agent.maxSpeed - 0.1f);
  EXPECT_LT(agent.RemainingDistance(), 0.25f);

  // Arrived: it brakes and stays.
  StepSeconds(1.0f);
  EXPECT_LT(FlatDistance(runner.transform().Position(), {0, 0, 8}), 0.2f);
  EXPECT_LT(glm::length(agent.Velocity()), 0.1f);
}

TEST_F(NavMeshAgentTest, HoldsStillWhileCanMoveIsOff) {
  BuildLevel();
  GameObject& runner = Runner({0, 0, -8});
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.canMove = false;
  agent.SetDestination({0, 1, 8});
  StepSeconds(0.5f);  // settle onto the floor
  const Vector3 start = runner.transform().Position();

  StepSeconds(2.0f);
  EXPECT_LT(FlatDistance(runner.transform().Position(), start), 0.01f);
  EXPECT_EQ(agent.Velocity(), Vector3(0, 0, 0));
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->Velocity().z, 0, 0.01f);
  EXPECT_TRUE(agent.HasPath());  // it still plans

  agent.canMove = true;
  StepSeconds(1.0f);
  EXPECT_GT(FlatDistance(runner.transform().Position(), start), 1.0f);
}

TEST_F(NavMeshAgentTest, ReplansAfterARescan) {
  BuildLevel();
  GameObject& runner = Runner({0, 0, -8});
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.canMove = false;
  agent.SetDestination({0, 1, 8});
  Step();
  ASSERT_TRUE(agent.HasPath());
  const std::vector<Vector3> before = agent.PathCorners();

  block->transform().SetPosition({2, 1, 0});
  nav().Scan();
  Step();
  ASSERT_TRUE(agent.HasPath());
  EXPECT_NE(agent.PathCorners(), before);
  const auto& after = agent.PathCorners();
  for (size_t i = 1; i < after.size(); ++i) {
    EXPECT_FALSE(CrossesBlock(after[i - 1], after[i], {2, 0, 0})) << "leg " << i;
  }
}

TEST_F(NavMeshAgentTest, DoesNotSteerWhileAirborne) {
  BuildLevel(/*withBlock=*/false);
  GameObject& runner = Runner({0, 6, -8});  // about 6 m up: over a second of fall
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.SetDestination({0, 1, 8});
  StepSeconds(0.6f);
  const Vector3 v = runner.GetComponent<Rigidbody>()->Velocity();
  EXPECT_LT(v.y, -3.0f);  // still falling
  EXPECT_NEAR(v.z, 0, 0.01f);
  EXPECT_NEAR(runner.transform().Position().z, -8, 0.01f);

  StepSeconds(1.5f);  // landed: it sets off
  EXPECT_GT(runner.transform().Position().z, -7.0f);
}

TEST_F(NavMeshAgentTest, OnlyCollidersOnItsGroundLayersCountAsGround) {
  // The floor is on layer 0. An agent whose ground is another layer stands on nothing it counts
  // as ground, and so never sets off.
  struct Case {
    const char* name;
    LayerMask ground;
    bool setsOff;
  };
  const Case cases[] = {
      {"every layer", LayerMask::All(), true},
      {"the floor's layer", LayerMask::Of({0}), true},
      {"another layer", LayerMask::Of({5}), false},
  };
  BuildLevel(/*withBlock=*/false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& runner = Runner({0, 0, -8});
    auto& agent = *runner.GetComponent<NavMeshAgent>();
    agent.groundLayers = c.ground;
    nav().Scan();
    agent.SetDestination({0, 1, 8});
    StepSeconds(1.0f);
    EXPECT_EQ(runner.transform().Position().z > -7.0f, c.setsOff);
    scene().Destroy(runner);
    Step();
  }
}

TEST_F(NavMeshAgentTest, LeavesAKinematicBodyAlone) {
  BuildLevel(/*withBlock=*/false);
  GameObject& runner = Runner({0, 0, -8});
  runner.GetComponent<Rigidbody>()->SetKinematic(true);
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.SetDestination({0, 1, 8});
  StepSeconds(1.0f);
  EXPECT_NEAR(runner.transform().Position().z, -8, 0.001f);
  EXPECT_EQ(agent.Velocity(), Vector3(0, 0, 0));
}

TEST_F(NavMeshAgentTest, DestinationSetterFollowsAMovingTarget) {
  BuildLevel(/*withBlock=*/false);
  GameObject& runner = Runner({0, 0, -8});
  GameObject& flag = scene().CreateObject("flag");
  flag.transform().SetPosition({-3, 0, -2});
  runner.AddComponent<AIDestinationSetter>().target = &flag;
  nav().Scan();
  auto& agent = *runner.GetComponent<NavMeshAgent>();

  Step();
  EXPECT_EQ(agent.Destination(), Vector3(-3, 0, -2));
  StepSeconds(4.0f);
  EXPECT_LT(FlatDistance(runner.transform().Position(), {-3, 0, -2}), 0.25f);

  flag.transform().SetPosition({3, 0, 6});
  StepSeconds(5.0f);
  EXPECT_EQ(agent.Destination(), Vector3(3, 0, 6));
  EXPECT_LT(FlatDistance(runner.transform().Position(), {3, 0, 6}), 0.25f);
}

// A path is re-planned when the agent has really lost it, not every step
// while it walks onto a path that began away from it.
TEST_F(NavMeshAgentTest, ReplansOnlyWhenThePathIsReallyLost) {
  BuildLevel(/*withBlock=*/false);
  // An island off the walkable layers, by the floor's far corner: the mesh's
  // nearest point lies over 2 m from a runner standing on it.
  // It overlaps the floor a little, so the way onto the mesh has ground.
  Box("island", {5.2f, -0.5f, 21.15f}, {4.4f, 1, 2.5f}, /*layer=*/8);
  nav().walkableLayers = LayerMask{~(1u << 8)};
  nav().Scan();
  GameObject& runner = Runner({6.0f, 0, 21.0f});
  auto& agent = *runner.GetComponent<NavMeshAgent>();
  agent.SetDestination({0, 1, 0});
  ASSERT_TRUE(agent.HasPath());
  ASSERT_GT(FlatDistance(agent.PathCorners().front(), runner.transform().Position()), 2.0f);
  StepSeconds(2.0f);
  EXPECT_EQ(agent.PlanCount(), 1);
  EXPECT_LT(runner.transform().Position().z, 19.0f);  // on the floor, heading down it
  EXPECT_GT(runner.transform().Position().y, 0.5f);

  // Knocked 3 m sideways off its leg: lost, so one new plan, then on again.
  const Vector3 at = runner.transform().Position();
  runner.transform().SetPosition({at.x > 0 ? at.x - 3 : at.x + 3, at.y, at.z});
  StepSeconds(1.0f);
  EXPECT_EQ(agent.PlanCount(), 2);
  StepSeconds(8.0f);
  EXPECT_EQ(agent.PlanCount(), 2);
  EXPECT_LT(FlatDistance(runner.transform().Position(), {0, 0, 0}), 0.3f);
}

// Two agents held back in a row: the front one against a barrier the mesh
// does not know (so its path runs on through it), the other against the
// front one. The one behind makes way only when the barrier is a wall (on the
// navigation's wall layers), and the front one, with less of its path left,
// never does.
TEST_F(NavMeshAgentTest, AnAgentHeldBehindOnePressedAgainstAWallMakesWay) {
  constexpr int kBarrierLayer = 5;
  BuildLevel(/*withBlock=*/false);
  Box("barrier", {0, 0.4f, 0}, {10, 0.8f, 0.3f}, kBarrierLayer);
  nav().walkableLayers = LayerMask{~(1u << kBarrierLayer)};
  nav().Scan();
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "a wall" : "not a wall");
    nav().wallLayers = wall ? LayerMask::Of({kBarrierLayer}) : LayerMask::None();
    GameObject& front = Runner({0, 0, -1.2f});
    GameObject& behind = Runner({0.1f, 0, -2.2f});
    auto& frontAgent = *front.GetComponent<NavMeshAgent>();
    auto& behindAgent = *behind.GetComponent<NavMeshAgent>();
    frontAgent.SetDestination({0, 1, 8});
    behindAgent.SetDestination({0, 1, 8});
    float firstYield = -1;
    bool frontYielded = false;
    for (int step = 0; step < 150; ++step) {
      Step();
      if (behindAgent.Yielding() && firstYield < 0) firstYield = static_cast<float>(step) * kStep;
      frontYielded = frontYielded || frontAgent.Yielding();
    }
    ASSERT_LT(front.transform().Position().z, 0.0f);  // held by the barrier all along
    EXPECT_FALSE(frontYielded);
    if (wall) {
      EXPECT_GE(firstYield, NavMeshAgent::kBlockedSeconds);
      EXPECT_LT(firstYield, NavMeshAgent::kBlockedSeconds + 1.0f);
    } else {
      EXPECT_LT(firstYield, 0) << "made way at " << firstYield << " s";
    }
    scene().Destroy(front);
    scene().Destroy(behind);
    Step();
  }
}

}  // namespace
}  // namespace engine::testing
