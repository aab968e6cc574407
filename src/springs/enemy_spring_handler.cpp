#include "springs/enemy_spring_handler.h"

#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace {
// Every rival waits the same time on every spring before it releases.
constexpr float kReleaseDelaySeconds = 0.75f;
}  // namespace

void EnemySpringHandler::DeclareReferences(engine::ReferenceCheck& check) const {
  RunnerSpringHandler::DeclareReferences(check);
  check.Required("ai", ai);
}

void EnemySpringHandler::LockToSpring(SpringBehaviour& springBehaviour) {
  if (ignoreSpring && ignoreSpring->Value()) return;
  RunnerSpringHandler::LockToSpring(springBehaviour);
  runnerAnimation->IsInRunCycle = false;
  StartRoutine(JumpRoutine());
}

engine::Routine EnemySpringHandler::JumpRoutine() {
  ai->SetCanMove(false);
  const float maxAngle = spring->MaxJumpAngle;
  const float yaw = random().Range(-maxAngle, maxAngle);
  // Absolute: replaces the clamped heading, so a rival that arrived sideways still launches
  // within the spring's angle of the world forward axis.
  transform().SetRotation(engine::AngleAxis(yaw, engine::Vector3Up));
  co_await engine::WaitForSeconds{kReleaseDelaySeconds};
  ActivateSpring();
}

engine::Routine EnemySpringHandler::WaitForGrounded() {
  // Getting the agent going again is ResumeRunning's, which the base calls after a landing away
  // from springs, and also when the rival leaves a spring's volume that never took it. Landed
  // on a spring, that spring's lock keeps the agent stopped.
  co_await RunnerSpringHandler::WaitForGrounded();
}

void EnemySpringHandler::ResumeRunning() {
  RunnerSpringHandler::ResumeRunning();
  runnerAnimation->IsInRunCycle = true;
  ai->SetCanMove(true);
}
