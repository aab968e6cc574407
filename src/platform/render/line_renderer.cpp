/*
 * Ties a line's place in the render world to its enabled state and lifetime, and resolves its
 * points to world space.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/transform.h"

namespace engine {

LineRenderer::~LineRenderer() {
  LeaveRenderWorld(*this, membership_);
}

void LineRenderer::OnEnable() {
  JoinRenderWorld(*this, membership_);
}

void LineRenderer::OnDisable() {
  LeaveRenderWorld(*this, membership_);
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  // Local points are transformed on each call, so they follow the object.
  return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace engine
