#pragma once
// Draws a trajectory dot as a camera-facing sprite. The arc tints each dot's mesh renderer (its
// fade along the arc); a sphere seen from behind the runner reads as a thin line, so the mesh
// stays disabled and this copies its tint onto the sprite after the updates, every frame the dot
// is active.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

class TrajectoryDotSprite : public engine::Component {
 public:
  engine::Handle<engine::MeshRenderer> tintSource;  // required: the renderer the arc tints
  engine::Handle<engine::SpriteRenderer> sprite;    // required: what the player sees

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void LateUpdate() override;
};
