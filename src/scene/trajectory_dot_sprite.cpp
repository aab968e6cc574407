/*
 * Copies the colour of one renderer's material onto a sprite in each late update, and leaves the
 * sprite alone while either handle is empty.
 */
#include "scene/trajectory_dot_sprite.h"

#include "platform/core/reference_check.h"

void TrajectoryDotSprite::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("tintSource", tintSource);
  check.Required("sprite", sprite);
}

void TrajectoryDotSprite::LateUpdate() {
  const engine::MeshRenderer* source = tintSource.Get();
  engine::SpriteRenderer* target = sprite.Get();
  if (source && target) target->color = source->material.color;
}
