/*
 * Hands its object's address to the shared variable on every enable; disabling leaves that value
 * in place.
 */
#include "kit/shared_object_setter.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

void SharedObjectSetter::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("objectVariable", objectVariable);
}

void SharedObjectSetter::OnEnable() {
  objectVariable->SetValue(&gameObject());
}
