#include "runners/runner_animation_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace {

// Hashed once: the run blend is written by every runner every frame.
constexpr engine::AnimatorParameterId kRunBlend{"runBlend"};
constexpr engine::AnimatorParameterId kRun{"run"};
constexpr engine::AnimatorParameterId kIdle{"idle"};
constexpr engine::AnimatorParameterId kJump{"jump"};
constexpr engine::AnimatorParameterId kCharge{"charge"};
constexpr engine::AnimatorParameterId kLand{"land"};

}  // namespace

float RunnerAnimationController::GetVelocity() const {
  return engine::Magnitude(rigidbody->Velocity());
}

void RunnerAnimationController::SetInRunCycle() {
  Fire(kRun, true);
}

void RunnerAnimationController::SetIdleAnimation() {
  Fire(kIdle, false);
}

void RunnerAnimationController::SetFlyingAnimation() {
  Fire(kJump, false);
}

void RunnerAnimationController::SetJumpChargeAnimation() {
  Fire(kCharge, false);
}

void RunnerAnimationController::SetLandAnimation() {
  Fire(kLand, false);
}

void RunnerAnimationController::Fire(engine::AnimatorParameterId trigger, bool inRunCycle) {
  charAnimator->SetTrigger(trigger);
  IsInRunCycle = inRunCycle;
}

void RunnerAnimationController::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("rigidbody", rigidbody);
  check.Required("charAnimator", charAnimator);
  check.Required("characterSettings", characterSettings);
}

void RunnerAnimationController::OnValidate() {
  if (!rigidbody) rigidbody = gameObject().GetComponent<engine::Rigidbody>();
  if (!charAnimator) charAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void RunnerAnimationController::LateUpdate() {
  float value = 0;
  if (IsInRunCycle) {
    const float velocity = GetVelocity();
    const float speed = characterSettings->speed;
    // A speed of 0 or below is a misconfiguration; dividing by it would give NaN at rest and a
    // negative or infinite ratio in motion. Read as "any motion is at or above full speed".
    value = speed > 0 ? engine::Clamp01(velocity / speed) : (velocity > 0 ? 1.0f : 0.0f);
  }
  charAnimator->SetFloat(kRunBlend, value);
}

float EnemyRunnerAnimationController::GetVelocity() const {
  return engine::Magnitude(ai->CurrentVelocity());
}

// The agent, not the body, is the speed source here.
void EnemyRunnerAnimationController::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("ai", ai);
  check.Required("charAnimator", charAnimator);
  check.Required("characterSettings", characterSettings);
}
