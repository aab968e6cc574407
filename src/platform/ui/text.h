#pragma once
// A text label on the interface, laid out inside its element's rectangle.
//
// fontSize is in canvas units (the height of a line); font names a font asset by id, empty for
// the default font. raycastTarget: whether the label takes pointer hits; a label on a button or
// below it passes its hit on to the button.

#include <string>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/tween/fadeable.h"

namespace engine {

class RectTransform;

// Where the text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component, public Fadeable {
 public:
  std::string text;
  std::string font;
  int fontSize = 14;
  Color color{};  // opaque black
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool raycastTarget = true;

  // The fade interface: the colour's alpha.
  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  // The alpha drawn: the colour's times the canvas groups' (see CanvasGroup).
  float EffectiveAlpha() const;

  RectTransform* rectTransform() const;
};

}  // namespace engine
