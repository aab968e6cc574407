#pragma once
// SelectParent: an authoring marker naming the object to select in place of
// this one (its parent, usually). It does nothing at run time.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

class SelectParent : public engine::Component {
 public:
  engine::Handle<engine::GameObject> targetSelection;
};
