/*
 * Moves the caption relative to a resting place recorded once in Start, which has to run before
 * the first press. Both moves set an absolute position, so repeated Downs do not add up.
 */
#include "widgets/button_pressed_displacement.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"

namespace Velmora {

void ButtonPressedDisplacement::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("textRect", textRect);
}

void ButtonPressedDisplacement::Start() {
  button = gameObject().GetComponent<engine::Button>();
  if (engine::RectTransform* caption = textRect.Get()) pos = caption->transform().LocalPosition();
}

bool ButtonPressedDisplacement::Interactable() const {
  const engine::Button* b = button.Get();
  return b && b->IsInteractable();
}

void ButtonPressedDisplacement::Down() {
  engine::RectTransform* caption = textRect.Get();
  if (!caption || !Interactable()) return;
  // Local y grows upwards, so offsetY is subtracted: a resting y of 10 becomes 6 with the default
  // offset of 4.
  caption->transform().SetLocalPosition(
      {pos.x + static_cast<float>(offsetX), pos.y - static_cast<float>(offsetY), pos.z});
}

void ButtonPressedDisplacement::Up() {
  engine::RectTransform* caption = textRect.Get();
  if (!caption || !Interactable()) return;
  caption->transform().SetLocalPosition(pos);
}

}  // namespace Velmora
