#pragma once
// Turns a LineRenderer into a ribbon of triangles facing the camera: `width` world units across
// at every point, its colour running from startColor to endColor by the distance along the line
// (by point index for a line of zero length). A line of fewer than two points draws nothing.
// At each point the ribbon spreads across the line and across the view, so it shows its full
// width from any side; where the line runs straight at the camera it keeps the last good spread.

#include <vector>

#include "platform/render/gl/batch_vertex.h"
#include "platform/render/line_renderer.h"

namespace engine::gl {

void AppendRibbon(const LineRenderer& line, Vector3 cameraPosition, Vector2 whiteUv,
                  std::vector<BatchVertex>& out);

}  // namespace engine::gl
