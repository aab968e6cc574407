/*
 * Runs the base manager's start, then stores this component's game object in a shared reference.
 */
#include "services/manager_instance.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace Velmora::Managers {

void ManagerInstance::DeclareReferences(engine::ReferenceCheck& check) const {
  SimpleManager::DeclareReferences(check);
  check.Required("instance", instance);
}

void ManagerInstance::Start() {
  SimpleManager::Start();
  // Must be assigned before start, as it is used unconditionally.
  instance->SetValue(&gameObject());
}

}  // namespace Velmora::Managers
