#pragma once
// Keeps the NavMeshAgent on the same object heading for a target object: every
// Update sets the agent's destination to the target's world position (the
// agent only re-plans when that moved noticeably). An unset or destroyed
// target, or no agent on the object, leaves the destination where it was.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace engine {

class AIDestinationSetter final : public Component {
 public:
  Handle<GameObject> target;

  void Update() override;
};

}  // namespace engine
