#pragma once
// A small spring scene on real physics: a static floor, spring pads with a trigger volume, a
// moving "Pad" child and an animator whose test controller has the pad's rest, shoot and reset
// states, and capsule runners with the full set of launch components. Stepped in fixed frames
// of 0.02 s, one physics step each.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/shared/shared.h"
#include "runners/base_character_controller.h"
#include "runners/player_controller.h"
#include "runners/runner_animation_controller.h"
#include "runners/runner_behaviour.h"
#include "springs/player_spring_handler.h"
#include "springs/runner_spring_handler.h"
#include "springs/spring_behaviour.h"
#include "springs/trajectory.h"

// Controllers are assets that must outlive the animators: a base listed before the engine.
struct SpringControllers {
  // The pad's test controller: the apex event 0.15 s into the shoot motion, the reset-done
  // event at the end of the 0.4 s reset motion.
  static constexpr float kApexSeconds = 0.15f;
  static constexpr float kResetSeconds = 0.4f;

  SpringControllers() {
    std::vector<std::string> errors;
    {
      auto rest = std::make_shared<engine::AnimationClip>(1.0f, "rest");
      rest->PositionKey("Pad", 0, {0, -1.1f, 0});
      auto shoot = std::make_shared<engine::AnimationClip>(0.3f, "shoot");
      shoot->PositionKey("Pad", 0, {0, -1.1f, 0}).PositionKey("Pad", kApexSeconds, {0, -0.8f, 0});
      shoot->Event(kApexSeconds, "OnSpringApex");
      auto reset = std::make_shared<engine::AnimationClip>(kResetSeconds, "reset");
      reset->PositionKey("Pad", 0, {0, -0.8f, 0}).PositionKey("Pad", kResetSeconds, {0, -1.1f, 0});
      reset->Event(kResetSeconds, "OnSpringReset");
      engine::AnimatorControllerBuilder b("Spring under test");
      b.AddTrigger("Shoot").AddTrigger("Reset");
      b.AddState("rest", rest).Loop();
      b.AddState("shoot", shoot);
      b.AddState("reset", reset);
      b.AddTransition("rest", "shoot").WhenTrigger("Shoot");
      b.AddTransition("rest", "reset").WhenTrigger("Reset");
      b.AddTransition("shoot", "reset").WhenTrigger("Reset");
      b.AddTransition("reset", "rest").ExitTime(1);
      spring = b.Build(&errors);
    }
    {
      // Triggers only, no transitions: every animation phase fired stays visible.
      engine::AnimatorControllerBuilder b("Runner under test");
      b.AddFloat("runBlend", 0);
      for (const char* trigger : {"run", "idle", "jump", "charge", "land"})
        b.AddTrigger(trigger);
      b.AddState("Any", nullptr).Loop();
      runner = b.Build(&errors);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  }

  std::unique_ptr<const engine::AnimatorController> spring;
  std::unique_ptr<const engine::AnimatorController> runner;
};

class SpringTest : public SpringControllers, public ::testing::Test {
 protected:
  static constexpr int kGroundLayer = 6;
  static constexpr float kStep = 0.02f;

  SpringTest()
      : dotTemplate("dot", [](engine::GameObject& root) {
          root.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere,
                                                  engine::Color{1, 0.5f, 0, 1});
        }) {
    settings.groundCheckLayer = engine::LayerMask::Of({kGroundLayer});
  }

  void Frames(int n) { engine.StepFrames(n, kStep); }

  engine::GameObject& Floor() {
    engine::Template floor("floor", [&](engine::GameObject& root) {
      root.SetLayer(kGroundLayer);
      root.transform().SetPosition({0, -0.5f, 10});
      root.AddComponent<engine::BoxCollider>().size = {20, 1, 60};
    });
    return engine.GetScene().Instantiate(floor);
  }

  // A spring whose root (the runner's rest point) is at `root`; its volume reaches 1.2 below.
  template <class Spring = SpringBehaviour>
  Spring& MakeSpring(engine::Vector3 root, engine::ObjectList* list = nullptr, bool ending = false) {
    engine::Template pad("spring", [&](engine::GameObject& go) {
      go.transform().SetPosition(root);
      auto& box = go.AddComponent<engine::BoxCollider>();
      box.isTrigger = true;
      box.size = {2, 2, 2};
      box.center = {0, -0.2f, 0};
      engine::GameObject& padChild = go.CreateChild("Pad");
      padChild.transform().SetLocalPosition({0, -1.1f, 0});
      go.AddComponent<engine::Animator>(spring.get());
      auto& callback = go.AddComponent<SpringAnimationCallback>();
      auto& s = go.AddComponent<Spring>();
      s.padTransform = &padChild;
      s.springAnimationCallback = &callback;
      s.endingSpringList = list;
      s.IsEndingSpring = ending;
    });
    return *engine.GetScene().Instantiate(pad).GetComponent<Spring>();
  }

  // The parts every test runner has: a capsule body (height 2, origin at its
  // centre) with its feet at `feet`, its controller, its behaviour and animator.
  template <class Behaviour>
  Behaviour& AddRunnerParts(engine::GameObject& root, engine::Vector3 feet) {
    root.transform().SetPosition(feet + engine::Vector3(0, 1, 0));
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 2;
    auto& controller = root.AddComponent<Velmora::BaseCharacterController>();
    controller.settings = &settings;
    controller.groundCheckDistance = 1.1f;
    auto& behaviour = root.AddComponent<Behaviour>();
    behaviour.baseCharacterController = &controller;
    root.AddComponent<engine::Animator>(runner.get());
    return behaviour;
  }

  // A capsule runner (height 2, origin at its centre) whose feet are at `feet`, facing +z.
  template <class Handler = RunnerSpringHandler>
  Handler& MakeRunner(engine::Vector3 feet, bool player = false) {
    engine::Template t("runner", [&](engine::GameObject& root) {
      auto& behaviour = AddRunnerParts<RunnerBehaviour>(root, feet);
      auto& animation = root.AddComponent<RunnerAnimationController>();
      animation.characterSettings = &settings;
      engine::GameObject& arc = root.CreateChild("Trajectory");
      arc.AddComponent<engine::LineRenderer>().SetEnabled(false);
      auto& trajectory = arc.AddComponent<Trajectory>();
      trajectory.isTrajectoryVisible = player;
      trajectory.deltaTransparencyTrajectory = &delta;
      trajectory.maxTransparencyTrajectory = &minAlpha;
      trajectory.dotRadiusTrajectory = &dotRadius;
      trajectory.dotTemplate = &dotTemplate;
      if (player) root.AddComponent<PlayerController>().runner = &behaviour;
      root.AddComponent<Handler>().SetReferences(&behaviour, &animation, &trajectory,
                                                 root.GetComponent<engine::Rigidbody>());
    });
    return *engine.GetScene().Instantiate(t).template GetComponent<Handler>();
  }

  static engine::Rigidbody& Body(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponent<engine::Rigidbody>();
  }
  static RunnerBehaviour& Behaviour(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponent<RunnerBehaviour>();
  }
  static Trajectory& Arc(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponentInChildren<Trajectory>();
  }
  static engine::LineRenderer& Line(RunnerSpringHandler& h) {
    return *h.gameObject().GetComponentInChildren<engine::LineRenderer>();
  }
  static bool Fired(RunnerSpringHandler& h, const char* trigger) {
    return h.gameObject().GetComponent<engine::Animator>()->IsTriggerSet(trigger);
  }
  static engine::Animator& PadAnimator(SpringBehaviour& s) {
    return *s.gameObject().GetComponent<engine::Animator>();
  }
  static bool InState(SpringBehaviour& s, const char* state) {
    return PadAnimator(s).GetCurrentAnimatorStateInfo().IsName(state);
  }
  // Yaw of the forward direction from +z towards +x, degrees.
  static float Yaw(const engine::Transform& t) {
    const engine::Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
  }

  // Puts a resting runner into the volume of the spring at `springRoot` (feet on the floor).
  static void PlaceIn(RunnerSpringHandler& h, engine::Vector3 springRoot, float dx = 0) {
    h.transform().SetPosition({springRoot.x + dx, 1, springRoot.z});
    Body(h).SetVelocity({0, 0, 0});
  }

  // Steps frames until `done` holds or `limit` frames have passed; gives the frames stepped.
  template <class Fn>
  int StepUntil(Fn done, int limit = 500) {
    int n = 0;
    while (!done() && n < limit) {
      engine.Step(kStep);
      ++n;
    }
    return n;
  }

  engine::SharedFloat delta{"delta", 0.1f};
  engine::SharedFloat minAlpha{"min alpha", 0.3f};
  engine::SharedFloat dotRadius{"dot radius", 0.2f};
  engine::Template dotTemplate;
  engine::ObjectList endingSprings{"ending springs"};
  Velmora::CharacterSettings settings;
  engine::Engine engine;
};
