#pragma once
// Spring pads: the pad's side of a launch. A runner that touches a free spring is locked onto
// it; when that runner releases the spring, the pad plays its shoot motion, throws the runner at
// the top of the motion, and after `resetDelay` seconds plays its reset motion, at whose end the
// spring is free again. The runner's side (snapping, aiming, launch velocity, landing) is
// RunnerSpringHandler.
//
// Scene set-up of a spring (see scene/spring_pad.h for the builder): the root carries a trigger
// collider, SpringBehaviour, the Animator that moves the pad and the SpringAnimationCallback that
// hears the animation's events; the moving pad is a child (`padTransform`). The root's position
// is where a locked runner's origin is snapped to. The animator's controller has the triggers
// "Shoot" and "Reset"; the shoot motion sends the message "OnSpringApex" at its highest point and
// the reset motion "OnSpringReset" when the pad is back at rest (no argument).
//
// Angles in degrees, times in seconds of game time.

#include <array>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/collider.h"
#include "platform/shared/shared.h"

class RunnerSpringHandler;

// On the object that carries the spring's animator: turns the animation events "OnSpringApex"
// and "OnSpringReset" into calls of its two callback lists, to which the spring subscribes while
// it is enabled.
class SpringAnimationCallback : public engine::Component {
 public:
  SpringAnimationCallback();

  engine::CallbackList onApexCallback;   // the shoot motion reached its highest point
  engine::CallbackList onResetCallback;  // the reset motion is back at rest

  // Each invokes its list when it has at least one subscriber and does nothing otherwise.
  void OnSpringApex();
  void OnSpringReset();
};

class SpringBehaviour : public engine::Component {
 public:
  SpringBehaviour();

  // Plays the pad's rest, shoot and reset states; required. OnValidate fills it, when empty,
  // with the first animator on this object or below it.
  engine::Handle<engine::Animator> springAnimator;
  // Optional shared list of free ending springs that rivals head for. While held the spring is
  // out of the list; after each reset it is put back (once: never a duplicate). The spring does
  // not add itself when the level starts: the scene does that.
  engine::ObjectList* endingSpringList = nullptr;
  // The moving part of the pad; required. A locked runner is parented under it, so it rides the
  // shoot motion.
  engine::Handle<engine::GameObject> padTransform;
  // The component that hears the animation's events; required.
  engine::Handle<SpringAnimationCallback> springAnimationCallback;
  // Largest yaw away from the world forward axis (+z) a launched runner may face, degrees.
  float MaxJumpAngle = 45;
  // Game time from the throw to the reset trigger, seconds.
  float resetDelay = 1;
  // A spring at the end of the track: the runner launches with its handler's ending speed and
  // angle, and rivals treat it as a final target.
  bool IsEndingSpring = false;
  engine::CallbackList onRunnerEnter;              // a runner was locked onto the spring
  engine::ObjectCallbackList onRunnerEnterObject;  // right after, with the runner's scene object
  engine::CallbackList onSpringRelease;            // the locked runner released the spring

  // True while no runner holds the spring. It stays held from the lock until its reset motion
  // has ended, including the time after the runner has flown off.
  bool IsAvailable() const;
  // The runner that holds the spring, or nullptr while it is free.
  RunnerSpringHandler* LockedRunner() const;

  // Called by the locked runner's handler: starts the shoot motion, then onSpringRelease.
  void ReleaseSpring();
  // The apex event: throws the locked runner, and schedules ResetSpring after resetDelay. On a
  // spring that holds no runner (the shoot motion played without one, or the runner is gone)
  // nothing is thrown, but the reset is still scheduled so the pad returns to rest.
  void OnSpringApex();
  // Starts the reset motion ("Reset" trigger). Also reachable by the name "ResetSpring" for a
  // delayed call; a binding may call it, which frees a spring whose runner never released it.
  void ResetSpring();

  // springAnimator, padTransform and springAnimationCallback.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override { TriggerSpring(other); }
  void OnTriggerStay(engine::Collider& other) override { TriggerSpring(other); }

 protected:
  // Runs when a collider enters the trigger volume and on every physics step while it stays:
  // locks the runner spring handler on the collider's own object onto a free spring.
  virtual void TriggerSpring(engine::Collider& other);
  // Whether this spring would lock that runner at all (every runner; the tutorial spring only
  // the player's).
  virtual bool TakesRunner(const engine::GameObject&) const { return true; }

 private:
  // The reset-done event: frees the spring and puts it back into endingSpringList.
  void OnSpringReset();

  // A free, not held runner this spring would take stands nearer the root than `candidate`,
  // horizontally, within two runner radii of it. Such a runner is locked instead.
  bool AnotherRunnerNearerTheCentre(const RunnerSpringHandler& candidate);

  static constexpr float kRunnerRadius = 0.35f;    // a runner's capsule, world units
  std::array<engine::Collider*, 8> nearCentre_{};  // reused by every lock
  engine::Handle<RunnerSpringHandler> lockedRunner;
};

// The launch tutorial's spring pad: only the player's runner (the one with a PlayerController)
// can use it, and it announces the player's arrival on every physics step of its stay.
class TutorialSpringBehaviour : public SpringBehaviour {
 public:
  // Raised each time the player's runner triggers this spring (the listener reacts to the
  // first); skipped when unset.
  engine::SignalChannel* playerEnteredSpringEvent = nullptr;
  // The arrow pointing at this spring during the tutorial; hidden here. Skipped when unset.
  engine::Handle<engine::GameObject> TutorialArrow;

 protected:
  void TriggerSpring(engine::Collider& other) override;
  bool TakesRunner(const engine::GameObject& runner) const override;
};

// A plain trigger of the launch tutorial (not a spring): the first time the player's runner
// enters it, it raises playerEnteredSpringEvent, hides TutorialArrow and disables itself.
class TutorialSpring : public engine::Component {
 public:
  engine::SignalChannel* playerEnteredSpringEvent = nullptr;  // skipped when unset
  engine::Handle<engine::GameObject> TutorialArrow;           // skipped when unset

  void OnTriggerEnter(engine::Collider& other) override;
};
