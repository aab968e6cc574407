/*
 * Samples the stick once per frame and applies the latest sample in each physics step, so steps
 * between two frames share one sample.
 */
#include "runners/player_controller.h"

#include "platform/core/reference_check.h"
#include "platform/input/game_controller.h"

void PlayerController::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("runner", runner);
}

void PlayerController::Update() {
  if (!CanMove) return;
  const engine::Vector2 s = engine::GameController::Of(engine()).LeftStick();
  inputDir = engine::Vector3(s.x, s.y, 0);
}

void PlayerController::FixedUpdate() {
  if (!CanMove) return;
  runner->Move(inputDir);
}
