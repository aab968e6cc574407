#pragma once
// Rivals in the spring scene: springs on their own layer (so the rivals' proximity query finds
// them), rival runners with the full set of rival components, and bare "seekers" that carry
// only the spring targeting and a destination setter, for the targeting's own timing.

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "runners/straight_line_navigation.h"
#include "spring_fixture.h"
#include "springs/enemy_runner_set_destination.h"
#include "springs/enemy_spring_handler.h"

class RivalSpringTest : public SpringTest {
 protected:
  static constexpr int kSpringLayer = 8;
  static constexpr engine::Vector3 kHeight{0, 1.2f, 0};  // a spring's root above the floor

  // A spring whose root is at floor point `at` + kHeight, on the spring layer.
  SpringBehaviour& Spring(engine::Vector3 at, bool ending = false, engine::ObjectList* list = nullptr) {
    SpringBehaviour& s = MakeSpring(at + kHeight, list, ending);
    s.gameObject().SetLayer(kSpringLayer);
    engine::SyncTransforms(engine);
    return s;
  }

  // Holds `s` with a plain runner that never releases it.
  RunnerSpringHandler& Hold(SpringBehaviour& s) {
    RunnerSpringHandler& h = MakeRunner({s.transform().Position().x + 40, 0, 0});
    PlaceIn(h, s.transform().Position());
    engine.Step(kStep);
    EXPECT_EQ(s.LockedRunner(), &h);
    return h;
  }

  struct Targeting {
    engine::ObjectList* endingSprings = nullptr;
    float useNearbySpringProc = 0.5f;
    float waitForSpringIfOccupiedProc = 0.25f;
  };

  static void Configure(EnemyRunnerSetDestination& d, const Targeting& config) {
    d.endingSpringList = config.endingSprings;
    d.springMask = engine::LayerMask::Of({kSpringLayer});
    d.useNearbySpringProc = config.useNearbySpringProc;
    d.waitForSpringIfOccupiedProc = config.waitForSpringIfOccupiedProc;
  }

  // An object at floor point `at` + kHeight (level with spring roots) with only the targeting and
  // a destination setter, which the targeting has to find by itself.
  EnemyRunnerSetDestination& Seeker(engine::Vector3 at, const Targeting& config) {
    engine::Template t("seeker", [&](engine::GameObject& root) {
      root.transform().SetPosition(at + kHeight);
      root.AddComponent<StraightLineDestinationSetter>();
      Configure(root.AddComponent<EnemyRunnerSetDestination>(), config);
    });
    return *engine.GetScene().Instantiate(t).GetComponent<EnemyRunnerSetDestination>();
  }

  // A rival runner with feet at `feet`, facing +z: the runner set of MakeRunner in its rival
  // variants, a straight-line agent (max speed 0 until a test sets one), and, when `targeting`
  // is given, the spring targeting steering the agent.
  EnemySpringHandler& MakeRival(engine::Vector3 feet, const Targeting* targeting = nullptr) {
    engine::Template t("rival", [&](engine::GameObject& root) {
      auto& behaviour = AddRunnerParts<EnemyRunnerBehaviour>(root, feet);
      auto& agent = root.AddComponent<StraightLineAgent>();
      auto& animation = root.AddComponent<EnemyRunnerAnimationController>();
      animation.characterSettings = &settings;
      animation.ai = &agent;
      engine::GameObject& arc = root.CreateChild("Trajectory");
      arc.AddComponent<engine::LineRenderer>().SetEnabled(false);
      auto& trajectory = arc.AddComponent<Trajectory>();
      trajectory.isTrajectoryVisible = false;
      trajectory.deltaTransparencyTrajectory = &delta;
      trajectory.maxTransparencyTrajectory = &minAlpha;
      trajectory.dotRadiusTrajectory = &dotRadius;
      trajectory.dotTemplate = &dotTemplate;
      auto& handler = root.AddComponent<EnemySpringHandler>();
      handler.SetReferences(&behaviour, &animation, &trajectory, root.GetComponent<engine::Rigidbody>());
      handler.ai = &agent;
      if (targeting) {
        auto& setter = root.AddComponent<StraightLineDestinationSetter>();
        setter.agent = &agent;
        auto& d = root.AddComponent<EnemyRunnerSetDestination>();
        d.destinationSetter = &setter;
        Configure(d, *targeting);
      }
    });
    return *engine.GetScene().Instantiate(t).GetComponent<EnemySpringHandler>();
  }

  static StraightLineAgent& Agent(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponent<StraightLineAgent>();
  }
  static RunnerAnimationController& Animation(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponent<RunnerAnimationController>();
  }
  static engine::GameObject* TargetOf(const engine::Component& c) {
    return c.gameObject().GetComponent<StraightLineDestinationSetter>()->Target();
  }
  double Now() const { return engine.GetTime().time; }
};
