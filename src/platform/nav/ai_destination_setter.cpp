/*
 * Resolves target and agent through handles on each Update, then passes the target's position on
 * as the destination.
 */
#include "platform/nav/ai_destination_setter.h"

#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace engine {

void AIDestinationSetter::Update() {
  GameObject* goal = target.Get();
  if (!goal) return;
  // Cheap to repeat: a target 0.2 m from the last planned point does not by itself trigger a
  // re-plan, as the tolerance is 0.25 m.
  if (NavMeshAgent* agent = Agent()) agent->SetDestination(goal->transform().Position());
}

NavMeshAgent* AIDestinationSetter::Agent() {
  return gameObject().KeptComponent(agent_);
}

}  // namespace engine
