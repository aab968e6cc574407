/*
 * Each Update passes the target's current position to SetDestination, and leaves the agent alone
 * when either one is missing.
 */
#include "platform/nav/ai_destination_setter.h"

#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace engine {

void AIDestinationSetter::Update() {
  GameObject* goal = target.Get();
  if (!goal) return;
  if (auto* agent = gameObject().GetComponent<NavMeshAgent>()) {
    agent->SetDestination(goal->transform().Position());
  }
}

}  // namespace engine
