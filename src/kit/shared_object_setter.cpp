/*
 * Stores this object's address on enabling; disabling leaves the variable as it is.
 */
#include "kit/shared_object_setter.h"

#include "platform/core/game_object.h"

void SharedObjectSetter::OnEnable() {
  objectVariable->SetValue(&gameObject());
}
