#pragma once
// A sprite in the world: a flat picture centred on its object, always turned to face the camera
// (a billboard), such as a marker over something the player should head for.
//
// `size` is the picture's width and height in world units before the object's scale (its x and
// y world scale multiply them); the picture keeps the camera's up as its up. Drawn after the
// opaque scene with depth testing, so solid things in front hide it, and without writing depth.
// The colour tints the sprite's pixels; an empty or unknown sprite draws a plain quad of it.
// Headless runs keep the data only; the GL backend draws every enabled renderer on an active
// object (the render world lists them).

#include <string>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/render_world.h"
#include "platform/tween/fadeable.h"

namespace engine {

class SpriteRenderer : public Component, public Fadeable {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(std::string spriteName, Vector2 worldSize, Color tint = {1, 1, 1, 1})
      : sprite(std::move(spriteName)), size(worldSize), color(tint) {}
  ~SpriteRenderer() override;

  std::string sprite;
  Vector2 size{1, 1};
  Color color{1, 1, 1, 1};

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld::Membership membership_;
};

}  // namespace engine
