#pragma once
// DestroyHelper: destroys a scene object on request, for scene wiring.
//
// `target` defaults to the helper's own object: when it was never set, the
// first use takes the own object and keeps it. A target that was set and has
// since been destroyed elsewhere stays gone; the helper then destroys nothing
// (it does not fall back to its own object).

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

class DestroyHelper : public engine::Component {
 public:
  DestroyHelper();

  engine::Handle<engine::GameObject> target;

  // `target`, after filling it with the own object when it was never set.
  // nullptr once the target has been destroyed.
  engine::GameObject* Target();

  // The engine removes the target at the end of the frame.
  void Destroy();
  // Destroys the target after `delay` seconds of game time. The pending
  // destruction goes on while the helper's object is inactive and is dropped
  // if the helper itself is destroyed first.
  void DestroyDelayed(float delay);
};
