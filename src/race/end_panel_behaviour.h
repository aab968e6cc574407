#pragma once
// Shows the win panel or the lose panel a moment after the race director asks
// for the end panel (bind ShowPanel to its showEndGamePanel). With the
// defaults the panel appears 1 s after ShowPanel, so 2 s after the player's
// finish.
//
// The choice is made when ShowPanel is called, from gameState at that moment;
// a later change of the flag does not change it. Each ShowPanel starts its own
// delayed activation, and nothing here ever deactivates a panel. The delay is
// a routine of this component: it runs in game time, stands still while the
// time scale is 0, and is dropped if this component's object is deactivated or
// destroyed before it ends (ShowPanel on an inactive object shows nothing).
// A panel destroyed before its delay ends is skipped.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/shared/shared.h"

namespace Velmora::Managers {

class EndPanelBehaviour : public engine::Component {
 public:
  engine::Handle<engine::GameObject> winPanel;   // required: shown after a win
  engine::Handle<engine::GameObject> losePanel;  // required: shown after a loss
  engine::SharedBool* gameState = nullptr;       // required: true when the level was won
  float showDelay = 1.0f;                        // seconds of game time before the panel appears

  // Chooses the panel from gameState now and activates it showDelay seconds
  // later; a delay of 0 or less activates it in the next frame.
  void ShowPanel();

  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::Routine ActivateDelay(engine::Handle<engine::GameObject> panel);
};

}  // namespace Velmora::Managers
