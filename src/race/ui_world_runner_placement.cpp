#include "race/ui_world_runner_placement.h"

#include "platform/core/game_object.h"

void UIWorldRunnerPlacement::OnValidate() {
  if (!placementText) placementText = gameObject().GetComponent<engine::Text>();
}

void UIWorldRunnerPlacement::SetPlacementSprite(int placementIndex) {
  // A race larger than the table would otherwise read past its end; such a
  // runner keeps the text it had.
  if (placementIndex < 0 || static_cast<size_t>(placementIndex) >= placementLabels.size()) return;
  const std::optional<std::string>& label = placementLabels[static_cast<size_t>(placementIndex)];
  engine::Text* text = placementText.Get();
  if (!label || !text) return;
  text->text = *label;
}
