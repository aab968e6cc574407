#pragma once
// A tiny physics scene for runner tests: a static box floor and capsule
// runners with real rigid bodies, stepped in 0.02 s physics steps.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "runners/base_character_controller.h"
#include "runners/runner_behaviour.h"

class RunnerTest : public ::testing::Test {
 protected:
  static constexpr int kGroundLayer = 6;
  static constexpr float kStep = 0.02f;

  RunnerTest() { settings.groundCheckLayer = engine::LayerMask::Of({kGroundLayer}); }

  // A box floor whose top face is at y = 0, spanning x in [minX, maxX].
  engine::GameObject& Floor(float minX = -10, float maxX = 10) {
    engine::Template floor("floor", [&](engine::GameObject& root) {
      root.SetLayer(kGroundLayer);
      root.transform().SetPosition({(minX + maxX) / 2, -0.5f, 0});
      root.AddComponent<engine::BoxCollider>().size = {maxX - minX, 1, 40};
    });
    return engine.GetScene().Instantiate(floor);
  }

  // A capsule runner (height 2) whose feet are at `feet`; its ground rays
  // start at its centre and reach 1.1 below it.
  template <class Behaviour = RunnerBehaviour>
  Behaviour& Runner(engine::Vector3 feet, bool useGravity = true) {
    engine::Template runner("runner", [&](engine::GameObject& root) {
      root.transform().SetPosition(feet + engine::Vector3(0, 1, 0));
      auto& body = root.AddComponent<engine::Rigidbody>();
      body.useGravity = useGravity;
      body.constraints = engine::RigidbodyConstraints::FreezeRotation;
      root.AddComponent<engine::CapsuleCollider>();
      auto& controller = root.AddComponent<Velmora::BaseCharacterController>();
      controller.settings = &settings;
      controller.groundCheckDistance = 1.1f;
      root.AddComponent<Behaviour>().baseCharacterController = &controller;
    });
    return *engine.GetScene().Instantiate(runner).template GetComponent<Behaviour>();
  }

  static Velmora::BaseCharacterController& Controller(RunnerBehaviour& r) {
    return *r.baseCharacterController;
  }
  static engine::Rigidbody& Body(RunnerBehaviour& r) {
    return *r.gameObject().GetComponent<engine::Rigidbody>();
  }

  Velmora::CharacterSettings settings;
  engine::Engine engine;
};
