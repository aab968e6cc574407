/*
 * Chooses one of two panels from a shared flag and hands its handle to a delayed routine that
 * switches it on.
 */
#include "race/end_panel_behaviour.h"

#include "platform/core/reference_check.h"

namespace Velmora::Managers {

void EndPanelBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("winPanel", winPanel);
  check.Required("losePanel", losePanel);
  check.Required("gameState", gameState);
}

void EndPanelBehaviour::ShowPanel() {
  // Read once, here: the flag may change while the delay runs.
  const engine::Handle<engine::GameObject> panel = gameState->Value() ? winPanel : losePanel;
  StartRoutine(ActivateDelay(panel));
}

engine::Routine EndPanelBehaviour::ActivateDelay(engine::Handle<engine::GameObject> panel) {
  co_await engine::WaitForSeconds{showDelay};
  // Resolved only after the wait: a raw pointer taken earlier could dangle if the panel went away.
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

}  // namespace Velmora::Managers
