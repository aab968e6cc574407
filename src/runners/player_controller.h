#pragma once
// Turns the player's stick into ground movement of the player's runner, but
// only while movement is allowed. Its presence marks the player's runner.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "runners/runner_behaviour.h"

class PlayerController : public engine::Component {
 public:
  engine::Handle<RunnerBehaviour> runner;  // required
  bool CanMove = false;                    // false: input neither sampled nor applied

  void AllowMove() { CanMove = true; }
  // Stops applying input without braking: the body keeps its velocity.
  void StopMove() { CanMove = false; }

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Update() override;
  void FixedUpdate() override;

  engine::Vector3 InputDir() const { return inputDir; }

 private:
  engine::Vector3 inputDir{0, 0, 0};  // latest sample: (stick x, stick y, 0)
};
