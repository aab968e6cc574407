#pragma once
// SharedObjectSetter: publishes its own scene object in a shared object
// variable each time it is enabled, so that components elsewhere can reach the
// object through the variable. Writing notifies the variable's listeners when
// the value changes. The variable is required: set it when the component is
// made, before it is first enabled.

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class SharedObjectSetter : public engine::Component {
 public:
  explicit SharedObjectSetter(engine::SharedObject* variable = nullptr) : objectVariable(variable) {}

  void OnEnable() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::SharedObject* objectVariable;
};
