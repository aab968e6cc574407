/*
 * Ties listing to being enabled; the destructor's leave does nothing if OnDisable already ran.
 */
#include "platform/render/sprite_renderer.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() {
  LeaveRenderWorld(*this, membership_);
}

void SpriteRenderer::OnEnable() {
  JoinRenderWorld(*this, membership_);
}

void SpriteRenderer::OnDisable() {
  LeaveRenderWorld(*this, membership_);
}

}  // namespace engine
