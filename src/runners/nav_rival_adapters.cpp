/*
 * Resolves the component behind each adapter call; a fallback found on the object is not stored,
 * so a field set later takes over at the next call.
 */
#include "runners/nav_rival_adapters.h"

#include "platform/core/game_object.h"

engine::NavMeshAgent& NavMeshRivalAgent::Agent() const {
  if (engine::NavMeshAgent* set = agent.Get()) return *set;
  return *gameObject().GetComponent<engine::NavMeshAgent>();
}

engine::AIDestinationSetter& NavRivalDestinationSetter::Setter() const {
  if (engine::AIDestinationSetter* set = setter.Get()) return *set;
  return *gameObject().GetComponent<engine::AIDestinationSetter>();
}
