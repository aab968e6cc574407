#pragma once
// Runner animation tests: runners with a real rigid body (no gravity, nothing to hit, so a
// velocity that is set stays) and a character model child carrying an animator whose controller
// has the run-blend float and the phase triggers but no transitions, so every trigger fired stays
// visible. The engine is stepped frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "runner_fixture.h"
#include "runners/runner_animation_controller.h"

// A stand-in for the rival's navigation agent: reports whatever velocity the test gives it.
class FakeAgent : public AgentVelocitySource {
 public:
  engine::Vector3 velocity{0, 0, 0};
  engine::Vector3 CurrentVelocity() const override { return velocity; }
};

// Runs test code in Update, as a pacing or input component would during the frame.
class UpdateProbe : public engine::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// A base of the fixture listed before the engine's, so the controller outlives the animators.
struct RunnerControllerHolder {
  std::unique_ptr<const engine::AnimatorController> controller;
};

class RunnerAnimationTest : public RunnerControllerHolder, public RunnerTest {
 protected:
  static constexpr const char* kTriggers[] = {"run", "idle", "jump", "charge", "land"};

  RunnerAnimationTest() {
    engine::AnimatorControllerBuilder b("Runner under test");
    b.AddFloat("runBlend", 0);
    for (const char* trigger : kTriggers)
      b.AddTrigger(trigger);
    b.AddState("Any", nullptr).Loop();
    std::vector<std::string> errors;
    controller = b.Build(&errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  }

  // A runner at the origin with its animator on the child "Model" and its references set.
  template <class Controller = RunnerAnimationController>
  Controller& AnimatedRunner() {
    engine::Template runner("runner", [&](engine::GameObject& root) {
      auto& body = root.AddComponent<engine::Rigidbody>();
      body.useGravity = false;
      body.constraints = engine::RigidbodyConstraints::FreezeRotation;
      auto& animator = root.CreateChild("Model").AddComponent<engine::Animator>(controller.get());
      auto& animation = root.AddComponent<Controller>();
      animation.rigidbody = &body;
      animation.charAnimator = &animator;
      animation.characterSettings = &settings;
    });
    return *engine.GetScene().Instantiate(runner).template GetComponent<Controller>();
  }

  static engine::Rigidbody& BodyOf(RunnerAnimationController& r) { return *r.rigidbody; }
  static engine::Animator& Anim(RunnerAnimationController& r) { return *r.charAnimator; }
  static float BlendOf(RunnerAnimationController& r) { return r.charAnimator->GetFloat("runBlend"); }

  void Step(int frames = 1) { engine.StepFrames(frames, kStep); }
};
