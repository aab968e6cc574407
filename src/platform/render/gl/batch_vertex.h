#pragma once
// A vertex of the backend's unlit batches (ribbons, blob shadows, gizmo lines, world sprites, the
// canvas): a position, a texture coordinate into the sprite sheet (glyphs and sprites) and a
// colour. Untextured geometry points its coordinate at the white block, so every batch draws with
// one shader and one texture.

#include "platform/math/math.h"

namespace engine::gl {

struct BatchVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

}  // namespace engine::gl
