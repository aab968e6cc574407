/*
 * Turns pointer presses into press, release and click callbacks, and shows the button's state
 * through the override sprite of its target image. PointerDown records what PointerUp later needs
 * to judge a click. Each state change here ends in RefreshVisual, which works the look out afresh.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  RefreshVisual();
}

bool Button::IsInteractable() const {
  return interactable_ && CanvasGroup::CombinedInteractable(gameObject());
}

Image* Button::TargetImage() const {
  if (!targetGraphic.IsUnset()) return targetGraphic.Get();
  return gameObject().GetComponent<Image>();
}

void Button::RefreshVisual() {
  if (transition != Transition::SpriteSwap) return;
  Image* image = TargetImage();
  if (!image) return;
  if (!IsInteractable()) {
    image->overrideSprite = spriteState.disabledSprite;
  } else if (pressed_) {
    image->overrideSprite = spriteState.pressedSprite;
  } else {
    image->overrideSprite.clear();
  }
}

void Button::OnEnable() {
  RefreshVisual();
}

void Button::OnDisable() {
  pressed_ = false;
  RefreshVisual();
}

void Button::PointerDown() {
  pressed_ = true;
  pressedInteractable_ = IsInteractable();
  RefreshVisual();
  onPointerDown.Invoke();
}

void Button::PointerUp(bool releasedOver) {
  // Settled before the callbacks run: a listener of onPointerUp that makes the button
  // non-interactable does not cancel this click.
  const bool click = releasedOver && pressedInteractable_ && IsInteractable();
  pressed_ = false;
  RefreshVisual();
  onPointerUp.Invoke();
  if (click) onClick.Invoke();
}

}  // namespace engine
