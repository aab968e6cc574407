#pragma once
// What the rivals' components need from the navigation package, so that they can be written
// and tested before its agent exists: the path-following agent's maximum speed and movement
// switch, and the destination setter's target. The rival template adds one adapter component
// per interface (or the package's own components derive from them); the rivals' components
// hold handles to these interfaces only.

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "runners/runner_animation_controller.h"

// A rival's path-following agent. Also an AgentVelocitySource, so the same component feeds the
// rival's animation (EnemyRunnerAnimationController::ai).
class RivalAgent : public AgentVelocitySource {
 public:
  // Highest speed the agent may follow its path with, world units per second.
  virtual float MaxSpeed() const = 0;
  virtual void SetMaxSpeed(float speed) = 0;
  // The movement switch: while false the agent keeps its path but does not move the rival.
  virtual bool CanMove() const = 0;
  virtual void SetCanMove(bool canMove) = 0;
};

// Keeps steering the rival's agent towards a target object's position, every frame, so a moving
// target is followed. An empty target leaves the agent's destination where it was.
class RivalDestinationSetter : public engine::Component {
 public:
  virtual engine::GameObject* Target() const = 0;
  virtual void SetTarget(engine::GameObject* target) = 0;
};
