/*
 * Walks the line's points twice, first to sum its length, then to place a left and a right vertex
 * at each point and join them to the previous pair with two triangles.
 */
#include "platform/render/gl/line_ribbons.h"

namespace engine::gl {

void AppendRibbon(const LineRenderer& line, Vector3 cameraPosition, Vector2 whiteUv,
                  std::vector<BatchVertex>& out) {
  const int count = line.PositionCount();
  if (count < 2) return;
  float total = 0;
  for (int i = 1; i < count; ++i)
    total += Distance(line.WorldPosition(i - 1), line.WorldPosition(i));

  const float half = line.width * 0.5f;
  // World x stands in until some point gives a usable spread.
  Vector3 side(half, 0, 0);
  float along = 0;
  BatchVertex previousLeft{};
  BatchVertex previousRight{};
  for (int i = 0; i < count; ++i) {
    const Vector3 p = line.WorldPosition(i);
    if (i > 0) along += Distance(line.WorldPosition(i - 1), p);
    const Vector3 tangent =
        line.WorldPosition(std::min(i + 1, count - 1)) - line.WorldPosition(std::max(i - 1, 0));
    const Vector3 spread = Normalized(glm::cross(tangent, cameraPosition - p));
    if (spread != Vector3Zero) side = spread * half;
    // Points at 0, 1 and 4 along an axis give t = 0, 0.25 and 1, so uneven spacing does not skew
    // the gradient.
    const float t = total > 0 ? along / total : static_cast<float>(i) / static_cast<float>(count - 1);
    const Color colour = Lerp(line.startColor, line.endColor, t);
    const BatchVertex left{p - side, whiteUv, colour};
    const BatchVertex right{p + side, whiteUv, colour};
    if (i > 0) out.insert(out.end(), {previousLeft, previousRight, right, previousLeft, right, left});
    previousLeft = left;
    previousRight = right;
  }
}

}  // namespace engine::gl
