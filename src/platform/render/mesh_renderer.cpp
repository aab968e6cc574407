/*
 * Keeps a mesh renderer in the render world from enabling until disabling or destruction.
 */
#include "platform/render/mesh_renderer.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  LeaveRenderWorld(*this, membership_);
}

void MeshRenderer::OnEnable() {
  JoinRenderWorld(*this, membership_);
}

void MeshRenderer::OnDisable() {
  LeaveRenderWorld(*this, membership_);
}

}  // namespace engine
