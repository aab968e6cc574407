#pragma once
// RunnerCrownBehaviour: shows a runner's crown while that runner is the
// front runner and hides it otherwise. Bind SetCrownState to the change
// notification of the front-runner variable that RaceManager writes.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

class RunnerCrownBehaviour : public engine::Component {
 public:
  // The runner this crown belongs to. When it is empty as the component is
  // created, it becomes the object of the nearest RunnerBehaviour (of any
  // kind) on this object or above it; with none there it stays empty and the
  // crown never shows.
  engine::Handle<engine::GameObject> root;
  // The crown model, activated and deactivated. While it is empty nothing
  // happens.
  engine::Handle<engine::GameObject> crown;

  void Awake() override;
  // Activates the crown when `frontRunner` is `root` itself (the same object,
  // not a part of it), deactivates it otherwise. A null front runner never
  // matches, not even an empty root.
  void SetCrownState(engine::Object* frontRunner);
};
