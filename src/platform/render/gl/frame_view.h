#pragma once
// What the passes of one frame need to know about the main camera and the light.

#include "platform/math/math.h"

namespace engine::gl {

struct FrameView {
  Matrix4 viewProjection{1.0f};
  Vector3 cameraPosition{0, 0, 0};
  Vector3 cameraForward{0, 0, 1};
  Vector3 cameraRight{1, 0, 0};
  Vector3 cameraUp{0, 1, 0};
};

// The one directional light: the unit direction towards it (high up, behind and to the left of a
// camera looking along +z, so the faces such a camera sees are lit, each with its own shade), and
// the share of its colour that a face turned away from the light still shows.
inline const Vector3 kToLight = Normalized(Vector3(-0.35f, 1.0f, -0.55f));
inline constexpr float kAmbient = 0.45f;

}  // namespace engine::gl
