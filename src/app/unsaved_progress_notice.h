#pragma once
// A small line at the top of the screen while the progress store could not save: the
// player keeps playing (the values are kept and saved again on the next change), but is
// told that closing the game now would lose progress.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

class UnsavedProgressNotice : public engine::Component {
 public:
  engine::Handle<engine::Text> label;  // required; shown while a save has failed

  void LateUpdate() override;
};

// Builds the notice as the canvas's last child, hidden, so it draws on top once shown.
UnsavedProgressNotice& AddUnsavedProgressNotice(engine::GameObject& canvas);
