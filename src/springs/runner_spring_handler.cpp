#include "springs/runner_spring_handler.h"

#include "kit/scene_helper.h"
#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/tween/tween.h"

namespace {
constexpr float kLockOnSeconds = 0.1f;
// The body leaves at nine tenths of the speed the arc is drawn from.
constexpr float kLaunchSpeedShare = 0.9f;
constexpr float kFlightSettleSeconds = 0.2f;
constexpr float kLandingPauseSeconds = 0.5f;
}  // namespace

void RunnerSpringHandler::SetReferences(engine::Handle<RunnerBehaviour> runnerBehaviour,
                                        engine::Handle<RunnerAnimationController> animation,
                                        engine::Handle<Trajectory> launchTrajectory,
                                        engine::Handle<engine::Rigidbody> body) {
  runner = runnerBehaviour;
  runnerAnimation = animation;
  trajectory = launchTrajectory;
  rigidbody = body;
}

void RunnerSpringHandler::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("runner", runner);
  check.Required("runnerAnimation", runnerAnimation);
  check.Required("trajectory", trajectory);
  check.Required("rigidbody", rigidbody);
}

void RunnerSpringHandler::Start() {
  StartRoutine(RecordStartingParent());
}

engine::Routine RunnerSpringHandler::RecordStartingParent() {
  // A frame later, so whatever places the runner at spawn has put it under its parent.
  co_await engine::NextFrame();
  engine::Transform* parent = transform().Parent();
  startingParent = parent ? &parent->gameObject() : nullptr;
}

void RunnerSpringHandler::LockToSpring(SpringBehaviour& springBehaviour) {
  spring = &springBehaviour;
  heldBySpring_ = true;
  waitingOnSpring_ = false;
  runner->SetEnabled(false);
  isLockedInSpring = true;
  rigidbody->SetKinematic(true);
  onSpringJumpStart.Invoke();
  transform().SetRotation(SceneHelper::ClampRotation(transform().Rotation(),
                                                     engine::Vector3(0, springBehaviour.MaxJumpAngle, 0)));
  transform().SetParent(&springBehaviour.padTransform->transform(), true);
  // Unscaled: the move finishes while the tutorial has frozen the game.
  engine::Tweens::Of(engine())
      .Move(transform(), springBehaviour.transform().Position(), kLockOnSeconds)
      .SetUnscaled()
      .OnComplete([this] {
        // The tween dies with this object, so `this` is alive here; the spring may not be.
        if (SpringBehaviour* held = spring.Get(); held && held->IsEndingSpring) {
          trajectory->speed = endingJumpSpeed;
          trajectory->angle = endingJumpAngle;
        }
        trajectory->ShowTrajectory();
      });
}

void RunnerSpringHandler::ActivateSpring() {
  SpringBehaviour* held = spring.Get();
  if (!held) return;
  engine::Tweens::Of(engine()).KillTweensOf(transform(), false);
  trajectory->HideTrajectory();
  held->ReleaseSpring();
  runnerAnimation->SetJumpChargeAnimation();
  onSpringReleased.Invoke();
}

void RunnerSpringHandler::TriggerJump() {
  // Only the spring this runner locked onto throws it, and only once per lock: another spring
  // never takes a held runner, and a pad shoots only when its runner releases it.
  SPRUNG_ASSERT(heldBySpring_, "a runner was thrown by a spring that does not hold it");
  heldBySpring_ = false;
  rigidbody->SetKinematic(false);
  // Taken while the runner is still a child of the pad, so a tilted pad turns the launch.
  rigidbody->SetVelocity(engine::Rotate(transform().Rotation(), trajectory->GetLaunchVelocity()) *
                         kLaunchSpeedShare);
  engine::GameObject* parent = startingParent.Get();
  transform().SetParent(parent ? &parent->transform() : nullptr, true);
  StartRoutine(WaitForGrounded());
}

engine::Routine RunnerSpringHandler::WaitForGrounded() {
  runnerAnimation->SetFlyingAnimation();
  co_await engine::WaitForSeconds{kFlightSettleSeconds};
  co_await engine::WaitUntil{[this] { return runner->IsGrounded(); }};
  runnerAnimation->SetLandAnimation();
  onLandedAfterJump.Invoke();
  co_await engine::WaitForSeconds{kLandingPauseSeconds};
  // Standing in a spring's volume: that spring takes over (or will, once it is free).
  if (isOnSpring) {
    waitingOnSpring_ = true;
    co_return;
  }
  ResumeRunning();
}

void RunnerSpringHandler::ResumeRunning() {
  runner->SetEnabled(true);
  runnerAnimation->SetInRunCycle();
  spring.Reset();
}

void RunnerSpringHandler::OnTriggerStay(engine::Collider& other) {
  // Every trigger volume the runner is in reports here, so another volume clears the flag for
  // that step.
  isOnSpring = other.gameObject().GetComponent<SpringBehaviour>() != nullptr;
}

void RunnerSpringHandler::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().GetComponent<SpringBehaviour>()) return;
  isOnSpring = false;
  if (waitingOnSpring_ && !heldBySpring_) {
    waitingOnSpring_ = false;
    ResumeRunning();
  }
}
