/*
 * Gives images and labels their drawn opacity, the colour's own alpha times that of the enabled
 * groups around them: 0.5 under groups of 0.5 and 0.8 draws at 0.2.
 */
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

float Image::EffectiveAlpha() const {
  return color.a * CanvasGroup::CombinedAlpha(gameObject());
}

RectTransform* Image::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

float Text::EffectiveAlpha() const {
  return color.a * CanvasGroup::CombinedAlpha(gameObject());
}

RectTransform* Text::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

}  // namespace engine
