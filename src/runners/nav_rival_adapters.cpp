/*
 * Finds the navigation component each adapter forwards to, and declares it as required under the
 * same two sources.
 */
#include "runners/nav_rival_adapters.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

void NavMeshRivalAgent::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("agent", agent || gameObject().GetComponent<engine::NavMeshAgent>());
}

void NavRivalDestinationSetter::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("setter", setter || gameObject().GetComponent<engine::AIDestinationSetter>());
}

// The field is tested on each call, so a component set later takes precedence over the one kept in
// own_.
engine::NavMeshAgent& NavMeshRivalAgent::Agent() const {
  if (engine::NavMeshAgent* set = agent.Get()) return *set;
  return *gameObject().KeptComponent(own_);
}

engine::AIDestinationSetter& NavRivalDestinationSetter::Setter() const {
  if (engine::AIDestinationSetter* set = setter.Get()) return *set;
  return *gameObject().KeptComponent(own_);
}
