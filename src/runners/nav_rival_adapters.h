#pragma once
// The navigation package's components seen through the rivals' interfaces (rival_navigation.h):
// a rival template adds engine::NavMeshAgent and engine::AIDestinationSetter, plus these two
// adapters, and points the rival components' agent and destination-setter references (and
// EnemyRunnerAnimationController::ai) at the adapters.
//
// Each adapter forwards to the package component set in its field or, while that is empty, to
// the one on its own object, looked up on first use (not when the adapter is made, so the order
// in which the template adds components does not matter) and kept while it lives. Without
// either, a call is a misconfiguration and dereferences null.

#include "platform/core/handle.h"
#include "platform/nav/ai_destination_setter.h"
#include "platform/nav/nav_mesh_agent.h"
#include "runners/rival_navigation.h"

class NavMeshRivalAgent : public RivalAgent {
 public:
  engine::Handle<engine::NavMeshAgent> agent;  // empty: the agent on this object

  // The agent set here or on this object.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

  float MaxSpeed() const override { return Agent().maxSpeed; }
  void SetMaxSpeed(float speed) override { Agent().maxSpeed = speed; }
  bool CanMove() const override { return Agent().canMove; }
  void SetCanMove(bool canMove) override { Agent().canMove = canMove; }
  engine::Vector3 CurrentVelocity() const override { return Agent().Velocity(); }

 private:
  engine::NavMeshAgent& Agent() const;
  mutable engine::Handle<engine::NavMeshAgent> own_;  // the one found on this object
};

class NavRivalDestinationSetter : public RivalDestinationSetter {
 public:
  engine::Handle<engine::AIDestinationSetter> setter;  // empty: the setter on this object

  // The setter set here or on this object.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

  engine::GameObject* Target() const override { return Setter().target.Get(); }
  void SetTarget(engine::GameObject* target) override { Setter().target = target; }

 private:
  engine::AIDestinationSetter& Setter() const;
  mutable engine::Handle<engine::AIDestinationSetter> own_;  // the one found on this object
};
