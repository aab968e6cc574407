/*
 * Sets up a button's pressed sprite and draws its image from a shared bool. No copy of the value
 * is kept here, so UpdateSprite can run at any time once Start has found the image.
 */
#include "widgets/toggle_button_behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace Velmora::Widgets {

void ToggleButtonBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("toggleVariable", toggleVariable);
}

void ToggleButtonBehaviour::Start() {
  image = gameObject().GetComponent<engine::Image>();
  button = gameObject().GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    b->transition = engine::Button::Transition::SpriteSwap;
    // Edited through a copy, so the button's other state sprites are kept.
    engine::Button::SpriteState state = b->spriteState;
    state.pressedSprite = pressedSprite;
    b->spriteState = state;
    b->RefreshVisual();
  }
  // Draws the starting value without waiting for the variable to change.
  UpdateSprite();
}

void ToggleButtonBehaviour::Toggle() {
  if (toggleVariable) toggleVariable->SetValue(!toggleVariable->Value());
}

void ToggleButtonBehaviour::UpdateSprite() {
  engine::Image* target = image.Get();
  if (!target || !toggleVariable) return;
  target->sprite = toggleVariable->Value() ? onSprite : offSprite;
}

}  // namespace Velmora::Widgets
