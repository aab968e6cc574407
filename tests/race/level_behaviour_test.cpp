/*
 * Checks that a LevelBehaviour rescans navigation when its level is created and that RoundSetup
 * then fills the level: a row of runners with one player among them, and an equally long row of
 * finish slots. BuildLevel makes a level from a template with the anchors and settings RoundSetup
 * needs; the tests read the result back from the children of the runner group and the ending
 * anchor. Child order serves as lane order. The last test uses an engine of its own and a level
 * with a floor.
 */
#include "race/level_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "race/finish_line.h"
#include "runners/player_controller.h"

namespace {

class LevelBehaviourTest : public ::testing::Test {
 protected:
  // The three templates differ only in their marker component, which is how the tests tell a
  // player from a rival; a rival is a bare object.
  LevelBehaviourTest()
      : player("player", [](engine::GameObject& root) { root.AddComponent<PlayerController>(); }),
        rival("rival", nullptr),
        slot("slot", [](engine::GameObject& root) { root.AddComponent<FinishLineSlot>(); }) {}

  // Both anchors and the runner group are children made inside the template, so each level has its
  // own and they go when the level is destroyed.
  LevelBehaviour& BuildLevel(int runnerCount, bool centred, engine::Vector3 mid = {3, 0.5f, 2}) {
    engine::Template level("level", [&](engine::GameObject& root) {
      auto& lb = root.AddComponent<LevelBehaviour>();
      lb.runnerCount = engine::IntRef::Constant(runnerCount);
      lb.centerPlayerOnStartLane = engine::BoolRef::Constant(centred);
      lb.playerRunnerTemplate = &player;
      lb.enemyRunnerTemplate = &rival;
      lb.endingSlotTemplate = &slot;
      engine::GameObject& midSpawn = root.CreateChild("mid");
      midSpawn.transform().SetPosition(mid);
      lb.midSpawnPos = &midSpawn;
      engine::GameObject& ending = root.CreateChild("ending");
      ending.transform().SetPosition({0, 0, 100});
      lb.endingSpawnPos = &ending;
      lb.runnerGroup = &root.CreateChild("runners");
    });
    return *engine.GetScene().Instantiate(level).GetComponent<LevelBehaviour>();
  }

  // World x of the children in child order, which for runners is the lane order from left to
  // right.
  static std::vector<float> Xs(engine::GameObject& parent) {
    std::vector<float> xs;
    for (engine::Transform* c : parent.transform().Children())
      xs.push_back(c->Position().x);
    return xs;
  }

  engine::Template player, rival, slot;
  // The fixed seed makes the random lanes the same on every run.
  engine::Engine engine{engine::EngineSettings{.seed = 7}};
};

struct CountCase {
  int requested;
  int spawned;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.requested << " runners"; }
};

class RowsCase : public LevelBehaviourTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RowsCase, RunnersAndSlotsInCentredRows) {
  const CountCase& c = GetParam();
  LevelBehaviour& level = BuildLevel(c.requested, true);
  level.RoundSetup();
  const int n = c.spawned;

  std::vector<float> runners = Xs(*level.runnerGroup);
  ASSERT_EQ(static_cast<int>(runners.size()), n);
  for (int i = 0; i < n; ++i) {
    // Lanes are 0.7 apart and centred on 0: four runners stand at -1.05, -0.35, 0.35 and 1.05. The
    // mid spawn gives only y and z; its x of 3 has no effect.
    EXPECT_NEAR(runners[i], static_cast<float>(i) * 0.7f - static_cast<float>(n - 1) * 0.35f, 1e-4f) << i;
  }
  for (engine::Transform* r : level.runnerGroup->transform().Children()) {
    EXPECT_NEAR(r->Position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(r->Position().z, 2, 1e-5f);
  }

  std::vector<float> slots = Xs(*level.endingSpawnPos);
  ASSERT_EQ(static_cast<int>(slots.size()), n);
  // Slots lie 6 / n apart, so the row spans 6 less one gap: with four slots, 4.5 units from -2.25
  // to 2.25.
  EXPECT_NEAR(slots.back() - slots.front(), 6.0f * static_cast<float>(n - 1) / static_cast<float>(n), 1e-4f);
  EXPECT_NEAR((slots.back() + slots.front()) / 2, 0, 1e-4f);  // centred where the anchor stood

  auto players = engine.GetScene().FindObjectsByType<PlayerController>();
  ASSERT_EQ(players.size(), 1u);
  const auto& lanes = level.runnerGroup->transform().Children();
  // If the player were not in this group, find would return the end and the index would be n,
  // which can never equal n / 2. Five lanes give index 2, the exact middle; four also give 2, just
  // right of the centre.
  const auto lane = std::find(lanes.begin(), lanes.end(), &players[0]->transform()) - lanes.begin();
  EXPECT_EQ(lane, n / 2);
}

// The last two cases go beyond the limits: a request for 1 is raised to 2, and 25 is cut to 10.
INSTANTIATE_TEST_SUITE_P(Counts, RowsCase,
                         ::testing::Values(CountCase{2, 2}, CountCase{4, 4}, CountCase{5, 5},
                                           CountCase{10, 10}, CountCase{1, 2}, CountCase{25, 10}));

TEST_F(LevelBehaviourTest, RandomLaneHoldsExactlyOnePlayerSomewhereInTheRow) {
  std::vector<int> seen(6, 0);
  for (int round = 0; round < 40; ++round) {
    LevelBehaviour& level = BuildLevel(6, false);
    level.RoundSetup();
    const auto& lanes = level.runnerGroup->transform().Children();
    int players = 0;
    for (size_t i = 0; i < lanes.size(); ++i) {
      if (lanes[i]->gameObject().GetComponent<PlayerController>()) {
        ++players;
        ++seen[i];
      }
    }
    EXPECT_EQ(players, 1);
    engine.GetScene().Destroy(level.gameObject());
    // The step lets the destroyed level leave the scene before the next one is built.
    engine.Step(0.02f);
  }
  // At least four of the six lanes must have held the player, so a choice stuck on one lane or on
  // a few would fail.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int s) { return s > 0; }), 3);
}

TEST_F(LevelBehaviourTest, BuildingALevelRescansNavigation) {
  const int64_t before = engine::NavigationSystem::Active(engine).ScanCount();
  // RoundSetup is not called, so the one extra scan comes from creating the level.
  BuildLevel(2, true);
  EXPECT_EQ(engine::NavigationSystem::Active(engine).ScanCount(), before + 1);
}

TEST(LevelCreation, RescanSeesTheLevelsOwnFloorThoughItHasNotWokenYet) {
  engine::Engine engine;
  engine::Template level("level", [](engine::GameObject& root) {
    root.AddComponent<LevelBehaviour>();  // on the root: it wakes before its children
    engine::GameObject& floor = root.CreateChild("floor");
    // Centred at y = -0.5 and 1 high, the floor has its top at y = 0 and reaches from z = 0 to 20,
    // so both ends of the path below lie on it. Nothing else in the scene could supply a mesh.
    floor.transform().SetPosition({0, -0.5f, 10});
    floor.AddComponent<engine::BoxCollider>().size = {8, 1, 20};
  });
  engine.GetScene().Instantiate(level);
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  EXPECT_TRUE(nav.HasMesh());
  std::vector<engine::Vector3> corners;
  EXPECT_TRUE(nav.FindPath({0, 0, 1}, {0, 0, 19}, corners));
}

}  // namespace
