#include "runners/runner_behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

void RunnerBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("baseCharacterController", baseCharacterController);
}

void RunnerBehaviour::Move(engine::Vector3 direction) {
  if (!enabled()) return;
  baseCharacterController->Move(engine::Vector2(direction.x, direction.y));
}

void RunnerBehaviour::Update() {
  // Normalised first, so the test depends on the direction only: a slow
  // runner turns as surely as a fast one, a vertical one not at all.
  const engine::Vector3 n = engine::Normalized(baseCharacterController->Velocity());
  const engine::Vector3 flat(n.x, 0, n.z);
  if (engine::SqrMagnitude(flat) > 0.01f) {
    const engine::Quaternion look = engine::LookRotation(flat, engine::Vector3Up);
    transform().SetRotation(
        engine::Slerp(transform().Rotation(), look, lookRotationSpeed * time().deltaTime));
  }
}
