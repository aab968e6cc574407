#pragma once
// RunnerSpringHandler: the runner's side of a spring, on every runner's root object (the object
// that also carries the runner's collider and rigid body). When a spring locks the runner it
// takes the runner out of normal running, snaps it onto the pad and shows the launch arc; it
// releases the spring on request (ActivateSpring), gives the runner its launch velocity when
// the spring throws it (TriggerJump), and returns it to running once it has landed.
//
// The base of the player's handler (PlayerSpringHandler), which releases when the finger lifts,
// and of the rivals' handler, which aims and releases by itself. Subclasses override
// LockToSpring and WaitForGrounded, and read the protected state below.
//
// A runner template must call SetReferences with the runner's RunnerBehaviour,
// RunnerAnimationController, Trajectory and Rigidbody (all required); the trigger volumes of
// springs must report stay and exit to this object. Angles in degrees, speeds in world units per
// second, times in seconds of game time unless marked unscaled.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/shared/shared.h"
#include "runners/runner_animation_controller.h"
#include "runners/runner_behaviour.h"
#include "springs/spring_behaviour.h"
#include "springs/trajectory.h"

class RunnerSpringHandler : public engine::Component {
 protected:
  engine::Handle<RunnerBehaviour> runner;                     // disabled while on a spring
  engine::Handle<RunnerAnimationController> runnerAnimation;  // the runner's animation driver
  engine::Handle<Trajectory> trajectory;                      // launch arc and velocity
  engine::Handle<engine::Rigidbody> rigidbody;                // kinematic while on a spring
  bool isLockedInSpring = false;                              // set by every lock, never cleared
  // The spring the runner is locked onto; kept through the flight, cleared after a landing
  // away from springs.
  engine::Handle<SpringBehaviour> spring;
  // Whether the runner is inside a spring's trigger volume, as the last trigger stay or exit
  // reported.
  bool isOnSpring = false;

 public:
  engine::CallbackList onSpringJumpStart;  // the runner was locked onto a spring
  engine::CallbackList onLandedAfterJump;  // the runner landed after a launch
  engine::CallbackList onSpringReleased;   // the runner released its spring
  float endingJumpSpeed = 5;               // launch speed on an ending spring
  float endingJumpAngle = 65;              // launch elevation on an ending spring, degrees

 private:
  // The runner's parent in the scene (empty: the scene root), recorded one frame after start
  // and restored when the runner leaves a pad.
  engine::Handle<engine::GameObject> startingParent;
  bool heldBySpring_ = false;  // from a lock to the throw
  // Landed inside a spring's volume and left standing for that spring to take it.
  bool waitingOnSpring_ = false;

 public:
  // The template's binding of the four required references.
  void SetReferences(engine::Handle<RunnerBehaviour> runnerBehaviour,
                     engine::Handle<RunnerAnimationController> animation,
                     engine::Handle<Trajectory> launchTrajectory, engine::Handle<engine::Rigidbody> body);

  // Called by the spring's trigger: disables movement, makes the body kinematic, clamps the yaw
  // to the spring's MaxJumpAngle, parents the runner under the pad and moves it onto the spring
  // in 0.1 s of unscaled time; when that move completes (ending values taken on an ending
  // spring) the arc is shown.
  virtual void LockToSpring(SpringBehaviour& springBehaviour);
  // Releases the held spring: stops the lock-on move where it is (its completion never runs),
  // hides the arc, starts the spring's shoot motion and the charge animation. Nothing without a
  // spring.
  void ActivateSpring();
  // Called by the spring at the apex of its shoot motion: the body becomes dynamic with 0.9
  // times the trajectory's launch velocity, turned by the runner's current world rotation; the
  // runner goes back under its starting parent and waits for its landing.
  void TriggerJump();

  bool IsLockedInSpring() const { return isLockedInSpring; }
  bool IsOnSpring() const { return isOnSpring; }
  // Locked and not yet thrown. A spring leaves such a runner alone: it is
  // another spring's until that spring throws it.
  bool IsHeldBySpring() const { return heldBySpring_; }
  SpringBehaviour* Spring() const { return spring.Get(); }

  // The four references of SetReferences.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;
  // Leaving a spring's volume while waiting there after a landing (the spring
  // was taken, or resetting, and never locked the runner) runs again: nothing
  // else would, and the runner would stand there for good.
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  // The flight: flying animation, 0.2 s, then waits (without limit) for ground, plays the
  // landing, 0.5 s; then, unless the runner stands in a spring's volume, running again.
  virtual engine::Routine WaitForGrounded();
  // Back to running after a landing: movement on, the run cycle, the spring forgotten.
  virtual void ResumeRunning();

 private:
  engine::Routine RecordStartingParent();
};
