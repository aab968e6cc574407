#pragma once
// Keeps the NavMeshAgent on the same object heading for a target object: every
// Update sets the agent's destination to the target's world position (the
// agent only re-plans when that moved noticeably). An unset or destroyed
// target, or no agent on the object, leaves the destination where it was.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace engine {

class NavMeshAgent;

class AIDestinationSetter final : public Component {
 public:
  Handle<GameObject> target;

  void Update() override;

 private:
  NavMeshAgent* Agent();
  Handle<NavMeshAgent> agent_;  // found on first need, kept while it lives
};

}  // namespace engine
