/*
 * Gives a line's point in world space, sending it through the transform only when stored locally.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/transform.h"

namespace engine {

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace engine
