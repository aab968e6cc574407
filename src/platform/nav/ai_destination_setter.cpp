#include "platform/nav/ai_destination_setter.h"

#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace engine {

void AIDestinationSetter::Update() {
  GameObject* goal = target.Get();
  if (!goal) return;
  if (NavMeshAgent* agent = Agent()) agent->SetDestination(goal->transform().Position());
}

NavMeshAgent* AIDestinationSetter::Agent() {
  if (NavMeshAgent* kept = agent_.Get()) return kept;
  agent_ = gameObject().GetComponent<NavMeshAgent>();
  return agent_.Get();
}

}  // namespace engine
