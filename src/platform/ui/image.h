#pragma once
// A picture on the interface: a sprite filling its element's rectangle, tinted by a colour.
//
// Sprites and materials are named by id (an asset name); the renderer resolves them later. An
// empty sprite draws the plain colour; an empty material means the default interface material.
// overrideSprite, when not empty, is drawn instead of sprite: buttons use it to show their
// pressed and disabled looks without touching the sprite that game code sets.
//
// The image needs a RectTransform on its object for its area; without one it is never hit.
// raycastTarget: whether the image takes pointer hits (and so blocks what is below it).
// preserveAspect: the sprite keeps its own shape, as large as fits, centred in the rectangle
// (an icon in a square slot); otherwise it is stretched over the rectangle. Sprites themselves are
// named assets (platform/render/sprite_library.h).

#include <string>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/tween/fadeable.h"

namespace engine {

class RectTransform;

class Image : public Component, public Fadeable {
 public:
  std::string sprite;
  std::string overrideSprite;
  Color color{1, 1, 1, 1};
  std::string material;
  // This image's own values of its material's float and int properties (a fade's "_Progress"),
  // which the renderer hands to the material's shader; never shared with another image.
  Material materialProperties;
  bool raycastTarget = true;
  bool preserveAspect = false;

  // overrideSprite when set, else sprite.
  const std::string& ActiveSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }

  // The fade interface: the colour's alpha.
  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  // The alpha drawn: the colour's times the canvas groups' (see CanvasGroup).
  float EffectiveAlpha() const;

  RectTransform* rectTransform() const;
};

}  // namespace engine
