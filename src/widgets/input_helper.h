#pragma once
// Where interface code reads the touches of the frame from.

#include <vector>

#include "platform/core/component.h"
#include "platform/input/pointer.h"

class InputHelper : public engine::Component {
 public:
  // A new list of the current frame's touches, in the order the platform reports them (the
  // order they went down); the mouse counts as a touch while its button is down.
  static std::vector<engine::Touch> GetTouches(engine::Engine& engine);
};
