#pragma once
// The runner-level entry point the input side calls; turns the runner to
// face its direction of travel every frame.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "runners/base_character_controller.h"

class RunnerBehaviour : public engine::Component {
 public:
  engine::Handle<Velmora::BaseCharacterController> baseCharacterController;  // required
  float lookRotationSpeed = 10;  // per-frame turn fraction = lookRotationSpeed x frame time

  virtual bool IsGrounded() const { return baseCharacterController->IsGrounded(); }
  // Passes (direction.x, direction.y) on as the world x and z shares; z is
  // dropped. Does nothing while this component is disabled.
  void Move(engine::Vector3 direction);

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Update() override;
};

// A rival's runner: its navigation agent steers it, so it is never turned here.
class EnemyRunnerBehaviour : public RunnerBehaviour {
 public:
  void Update() override {}
};
