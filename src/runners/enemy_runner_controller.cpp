/*
 * Paces a rival against the player along world z. Awake draws the base speed, and Update picks a
 * factor for it from the gap between the two. Both hand the result to SetSpeed, which keeps the
 * settings and the agent in agreement.
 */
#include "runners/enemy_runner_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"

void EnemyRunnerController::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("pathfindingAI", pathfindingAI);
  check.Required("settings", settings);
  check.Required("player", player);
  check.Required("playerRange", playerRange);
  check.Required("speedSlowMultiplier", speedSlowMultiplier);
  check.Required("speedFastMultiplier", speedFastMultiplier);
}

void EnemyRunnerController::Awake() {
  targetSpeed = random().Range(randomSpeedRange.x, randomSpeedRange.y);
  SetSpeed(targetSpeed);
  pathfindingAI->SetCanMove(false);
}

void EnemyRunnerController::Update() {
  // The references are read afresh each frame, so a bound shared variable takes effect at once.
  auto* playerObject = engine::ObjectAs<engine::GameObject>(player->Value());
  const float lead = playerObject->transform().Position().z - transform().Position().z;
  const float range = playerRange.Value();
  float speed = targetSpeed;
  // A rival at z 50 with range 10 sees a player at z 38 as lead -12 and slows; a player at z 62
  // gives 12 and speeds it up. Scaling starts from targetSpeed, so factors never compound over
  // frames.
  if (lead <= -range) {
    speed = targetSpeed * speedSlowMultiplier.Value();
  } else if (lead >= range) {
    speed = targetSpeed * speedFastMultiplier.Value();
  }
  SetSpeed(speed);
}

void EnemyRunnerController::SetSpeed(float speed) {
  settings->speed = speed;
  pathfindingAI->SetMaxSpeed(speed);
}

void EnemyRunnerController::AllowMove() {
  pathfindingAI->SetCanMove(true);
}

void EnemyRunnerController::StopMove() {
  pathfindingAI->SetCanMove(false);
}
