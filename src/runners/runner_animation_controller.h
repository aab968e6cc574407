#pragma once
// Feeds a runner's animator: every frame, after all frame updates, it writes the run blend from
// the runner's current speed, and it offers one operation per animation phase (idle, run, charge,
// flight, landing) for the spring handlers and the scene to call. Each phase operation fires its
// trigger at once; the animator's own transitions decide what plays.

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"
#include "runners/character_settings.h"

class RunnerAnimationController : public engine::Component {
 public:
  // The runner's rigid body, the source of the speed; required. Filled from this object by
  // OnValidate when empty.
  engine::Handle<engine::Rigidbody> rigidbody;
  // The character's animator; required. Filled by OnValidate, when empty, with the first animator
  // on this object or below it (inactive children included).
  engine::Handle<engine::Animator> charAnimator;
  // Required asset that outlives the scene. Its `speed` (world units per second) is the speed at
  // which the run blend reaches 1; it may be rewritten at run time (rival pacing does so every
  // frame). Meant to be positive: at 0 or below, any motion counts as full speed (blend 1) and
  // rest as 0, so the animator never receives a NaN.
  Velmora::CharacterSettings* characterSettings = nullptr;

 private:
  [[maybe_unused]] bool isRunning = false;  // kept with the component; nothing reads or writes it

 public:
  // True while the run blend follows the speed; false writes 0. Starts false. The phase
  // operations set it, and the rival's spring handler also sets it directly.
  bool IsInRunCycle = false;

  // The runner's speed in world units per second: the length of the rigid body's velocity,
  // vertical part included (a falling runner counts its fall).
  virtual float GetVelocity() const;

  // Fires "run" and drives the run blend from the speed.
  void SetInRunCycle();
  // Fires "idle"; the run blend drops to 0. Offered for binding; nothing in the code calls it.
  void SetIdleAnimation();
  // Fires "jump" at the start of a flight; the run blend drops to 0.
  void SetFlyingAnimation();
  // Fires "charge" when the spring is released; the run blend drops to 0.
  void SetJumpChargeAnimation();
  // Fires "land" once the runner is grounded again; the run blend drops to 0.
  void SetLandAnimation();

  // charAnimator, characterSettings and the speed source (rigidbody here, ai on a rival).
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void OnValidate() override;
  // Writes "runBlend": clamp(GetVelocity() / characterSettings->speed, 0, 1) while IsInRunCycle,
  // else 0. After all frame updates, so a speed written this frame (rival pacing) already counts.
  void LateUpdate() override;

 private:
  void Fire(engine::AnimatorParameterId trigger, bool inRunCycle);
};

// What a rival's animation reads from its path-following navigation agent: the agent's current
// velocity, world units per second. The engine has no agent component yet; the rival's agent
// derives from this, or a small adapter component on the rival does.
class AgentVelocitySource : public engine::Component {
 public:
  virtual engine::Vector3 CurrentVelocity() const = 0;
};

// The rival's variant: the speed is that of its navigation agent, not of its rigid body, since
// the agent moves the rival.
class EnemyRunnerAnimationController : public RunnerAnimationController {
 public:
  engine::Handle<AgentVelocitySource> ai;  // required; set in the scene

  // The length of the agent's current velocity, world units per second.
  float GetVelocity() const override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};
