#pragma once
// EnemySpringHandler: the rivals' spring handler. When a spring locks the rival it stops the
// rival's navigation agent, turns the rival to a yaw drawn uniformly within ±MaxJumpAngle of
// the world forward axis (+z; absolute, not added to the rival's heading), and releases the
// spring 0.75 s of game time later. After the landing, unless the rival stands on a spring
// again, the agent may move again. While the shared `ignoreSpring` is true, rivals decline
// every lock (the spring still records the rival as its runner and is held until it resets).
//
// A rival template adds this in place of the base handler, binds it with SetReferences (the
// rival's EnemyRunnerBehaviour, EnemyRunnerAnimationController, Trajectory and Rigidbody) and
// sets `ai` (required) and `ignoreSpring` (optional: unset never declines).

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/shared/shared.h"
#include "runners/rival_navigation.h"
#include "springs/runner_spring_handler.h"

class EnemySpringHandler : public RunnerSpringHandler {
 public:
  engine::Handle<RivalAgent> ai;               // the rival's agent; only its movement is switched
  engine::SharedBool* ignoreSpring = nullptr;  // shared by all rivals: true declines every lock

  // Declines while ignoreSpring is true; otherwise the base lock, the run cycle cleared, and the
  // aim-and-release routine started (its first steps run before this returns).
  void LockToSpring(SpringBehaviour& springBehaviour) override;
  // The base handler's references and ai.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 protected:
  // The base flight and landing (which resumes running unless on a spring).
  engine::Routine WaitForGrounded() override;
  // The base's, and the agent moving again.
  void ResumeRunning() override;

 private:
  engine::Routine JumpRoutine();
};
