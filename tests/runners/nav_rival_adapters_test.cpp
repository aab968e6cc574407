// The adapters between the rivals' components and the navigation package's agent and
// destination setter, with the package's real components.

#include "runners/nav_rival_adapters.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "runners/enemy_runner_controller.h"

namespace {

TEST(NavRivalAdapters, PacingReachesThePackagesAgentWhicheverComponentComesFirst) {
  engine::Engine engine;
  Velmora::CharacterSettings settings;
  engine::SharedObject player{"player"};
  // The pacing is added before the agent and its adapter, and writes through them while created.
  engine::Template t("rival", [&](engine::GameObject& root) {
    auto& pacing = root.AddComponent<EnemyRunnerController>();
    auto& adapter = root.AddComponent<NavMeshRivalAgent>();
    root.AddComponent<engine::NavMeshAgent>();
    pacing.pathfindingAI = &adapter;
    pacing.settings = &settings;
    pacing.player = &player;
    pacing.randomSpeedRange = {2, 2};
  });
  engine::GameObject& rival = engine.GetScene().Instantiate(t);
  auto& agent = *rival.GetComponent<engine::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent.maxSpeed, 2);
  EXPECT_FALSE(agent.canMove);
  rival.GetComponent<EnemyRunnerController>()->AllowMove();
  EXPECT_TRUE(agent.canMove);
  EXPECT_TRUE(rival.GetComponent<NavMeshRivalAgent>()->CanMove());
  EXPECT_EQ(rival.GetComponent<NavMeshRivalAgent>()->CurrentVelocity(), agent.Velocity());
}

TEST(NavRivalAdapters, TargetsGoToTheSetInOrLookedUpDestinationSetter) {
  engine::Engine engine;
  engine::Template goal("goal", [](engine::GameObject&) {});
  engine::GameObject& target = engine.GetScene().Instantiate(goal);
  engine::Template t("rival", [&](engine::GameObject& root) {
    root.AddComponent<engine::AIDestinationSetter>();
    root.AddComponent<NavRivalDestinationSetter>();
  });
  engine::GameObject& rival = engine.GetScene().Instantiate(t);
  auto& adapter = *rival.GetComponent<NavRivalDestinationSetter>();
  adapter.SetTarget(&target);
  EXPECT_EQ(rival.GetComponent<engine::AIDestinationSetter>()->target.Get(), &target);
  EXPECT_EQ(adapter.Target(), &target);

  // One set in the field wins over the one on the object.
  engine::Template other("other setter",
                         [](engine::GameObject& root) { root.AddComponent<engine::AIDestinationSetter>(); });
  auto& elsewhere = *engine.GetScene().Instantiate(other).GetComponent<engine::AIDestinationSetter>();
  adapter.setter = &elsewhere;
  adapter.SetTarget(&rival);
  EXPECT_EQ(elsewhere.target.Get(), &rival);
  EXPECT_EQ(rival.GetComponent<engine::AIDestinationSetter>()->target.Get(), &target);
}

}  // namespace
