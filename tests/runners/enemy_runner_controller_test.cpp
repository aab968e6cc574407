// Rival pacing: the base speed drawn once per rival and the per-frame scaling by the player's
// lead along world z.

#include "runners/enemy_runner_controller.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "straight_line_navigation.h"

namespace {

// Each step lasts 0.02 s. A rival trailing the player by kRange or more speeds up by kFast, and
// one leading by kRange or more slows down by kSlow.
constexpr float kStep = 0.02f;
constexpr float kRange = 3;
constexpr float kSlow = 0.5f;
constexpr float kFast = 2;

// The player is reached through a SharedObject that the constructor fills before a rival is made,
// so MakeRival can hand out its address. Rivals move through a StraightLineAgent, which lets the
// tests read the speed and the move permission that pacing wrote.
class RivalPacing : public ::testing::Test {
 protected:
  RivalPacing() {
    engine::Template t("player", [](engine::GameObject&) {});
    playerObject = &engine.GetScene().Instantiate(t);
    player.SetValue(playerObject);
  }

  EnemyRunnerController& MakeRival(engine::Vector3 at, Velmora::CharacterSettings& asset) {
    // The fields are set while the object is being built because the base speed is drawn during
    // Instantiate: the first test reads it without stepping a frame.
    engine::Template t("rival", [&](engine::GameObject& root) {
      root.transform().SetPosition(at);
      auto& agent = root.AddComponent<StraightLineAgent>();
      auto& c = root.AddComponent<EnemyRunnerController>();
      c.pathfindingAI = &agent;
      c.settings = &asset;
      c.player = &player;
      c.playerRange = engine::FloatRef::Constant(kRange);
      c.speedSlowMultiplier = engine::FloatRef::Constant(kSlow);
      c.speedFastMultiplier = engine::FloatRef::Constant(kFast);
      c.randomSpeedRange = {4, 6};
    });
    return *engine.GetScene().Instantiate(t).GetComponent<EnemyRunnerController>();
  }
  static StraightLineAgent& Agent(EnemyRunnerController& c) {
    return *c.gameObject().GetComponent<StraightLineAgent>();
  }
  void PlayerAtZ(float z) { playerObject->transform().SetPosition({0, 0, z}); }

  // Members are destroyed in reverse order, so the settings and the player reference outlive the
  // engine whose components point at them.
  Velmora::CharacterSettings settings;
  engine::SharedObject player{"player"};
  engine::Engine engine;
  engine::GameObject* playerObject = nullptr;
};

TEST_F(RivalPacing, CreationDrawsTheBaseSpeedFromTheEngineSourceAndStandsStill) {
  engine.GetRandom().Seed(42);
  // A second generator with the same seed predicts the draw. This works only while the base speed
  // is the first value taken from the engine's source after seeding.
  engine::Random expected(42);
  EnemyRunnerController& c = MakeRival({0, 0, 10}, settings);
  const float base = expected.Range(4.0f, 6.0f);
  EXPECT_FLOAT_EQ(c.TargetSpeed(), base);
  EXPECT_FLOAT_EQ(settings.speed, base);
  EXPECT_FLOAT_EQ(Agent(c).MaxSpeed(), base);
  EXPECT_FALSE(Agent(c).CanMove());
  // Still standing a while later: only AllowMove starts it.
  PlayerAtZ(10);
  engine.StepFrames(10, kStep);
  EXPECT_FLOAT_EQ(c.transform().Position().z, 10);
}

TEST_F(RivalPacing, SpeedFollowsThePlayersLeadWithExactBoundaries) {
  struct Row {
    float lead;  // player z minus rival z
    float factor;
  };
  // Both limits are inclusive: a lead of exactly 3 is already fast and -3 already slow, while 2.99
  // and -2.99 leave the speed alone.
  const Row rows[] = {
      {-kRange - 5, kSlow}, {-kRange, kSlow}, {-kRange + 0.01f, 1}, {0, 1},
      {kRange - 0.01f, 1},  {kRange, kFast},  {kRange + 20, kFast},
  };
  EnemyRunnerController& c = MakeRival({0, 0, 10}, settings);
  // One rival goes through all rows, so the factors must not pile up. With a base of 5 the speeds
  // are 2.5, 2.5, 5, 5, 5, 10, 10, and TargetSpeed stays 5 although the settings' speed is
  // overwritten.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lead);
    PlayerAtZ(10 + row.lead);
    engine.Step(kStep);
    EXPECT_FLOAT_EQ(Agent(c).MaxSpeed(), c.TargetSpeed() * row.factor);
    EXPECT_FLOAT_EQ(settings.speed, c.TargetSpeed() * row.factor);
  }
}

TEST_F(RivalPacing, RivalsOfOneTemplateDrawTheirOwnBaseSpeeds) {
  // Pacing writes its speed into the settings it is given, so the second rival gets its own.
  Velmora::CharacterSettings second;
  EnemyRunnerController& a = MakeRival({0, 0, 0}, settings);
  EnemyRunnerController& b = MakeRival({1, 0, 0}, second);
  EXPECT_NE(a.TargetSpeed(), b.TargetSpeed());
  for (float s : {a.TargetSpeed(), b.TargetSpeed()}) {
    EXPECT_GE(s, 4);
    EXPECT_LE(s, 6);
  }
  PlayerAtZ(0);
  engine.Step(kStep);
  EXPECT_FLOAT_EQ(Agent(a).MaxSpeed(), a.TargetSpeed());
  EXPECT_FLOAT_EQ(Agent(b).MaxSpeed(), b.TargetSpeed());
}

TEST_F(RivalPacing, AllowMoveRunsAndStopMoveStopsWhileTheSpeedKeepsFollowing) {
  EnemyRunnerController& c = MakeRival({0, 0, 0}, settings);
  engine.Step(kStep);
  // The agent heads somewhere far ahead; it moves only while allowed.
  Agent(c).destination = {0, 0, 100};
  c.AllowMove();
  EXPECT_TRUE(Agent(c).CanMove());
  engine.StepFrames(10, kStep);
  const float moved = c.transform().Position().z;
  // At the lowest base speed, 4, the 0.2 s would cover 0.8, so 0.5 leaves some margin.
  EXPECT_GT(moved, 0.5f);

  c.StopMove();
  EXPECT_FALSE(Agent(c).CanMove());
  // The lead becomes -4, past the limit of -3, so the slow factor must reach the agent even though
  // it stands still.
  PlayerAtZ(moved - kRange - 1);  // the rival now leads
  engine.StepFrames(5, kStep);
  EXPECT_FLOAT_EQ(c.transform().Position().z, moved);
  EXPECT_FLOAT_EQ(Agent(c).MaxSpeed(), c.TargetSpeed() * kSlow);
}

TEST_F(RivalPacing, BoundReferencesAreReadAfreshEveryFrame) {
  engine::SharedFloat fast{"fast", 2};
  EnemyRunnerController& c = MakeRival({0, 0, 0}, settings);
  c.speedFastMultiplier = engine::FloatRef::Bound(fast);
  // The rival stands at z 0, so the lead of 50 selects the fast multiplier in both frames.
  PlayerAtZ(50);
  engine.Step(kStep);
  EXPECT_FLOAT_EQ(Agent(c).MaxSpeed(), c.TargetSpeed() * 2);
  // Only the shared value changes here; the rival is not touched, so a multiplier cached at
  // creation or in the first frame would still give 2.
  fast.SetValue(3);
  engine.Step(kStep);
  EXPECT_FLOAT_EQ(Agent(c).MaxSpeed(), c.TargetSpeed() * 3);
}

}  // namespace
