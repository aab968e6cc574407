#pragma once
// A SimpleManager that also publishes its own object in `instance` at start, one frame before
// its setting is loaded, so components find the manager object through the SharedObject (the
// sound behaviours take its AudioSource).

#include "platform/shared/shared.h"
#include "services/simple_manager.h"

namespace Velmora::Managers {

class ManagerInstance : public SimpleManager {
 public:
  engine::SharedObject* instance = nullptr;

  void Start() override;

  // managerStatus and instance.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

}  // namespace Velmora::Managers
