#pragma once
// A perspective camera: where the world is seen from and how points map onto the screen.
//
// Conventions. The camera sits at its object's world position and looks along its object's
// forward (+z) axis, with its right (+x) to the right of the screen and its up (+y) up; the
// object's scale plays no part. Camera space has the same axes: x right, y up, z the depth in
// front of the camera.
//   Screen points: pixels, origin at the lower-left corner, x right, y up, z the depth (world
//     units along the camera's forward axis, not the straight-line distance).
//   Viewport points: the same with x and y as fractions of the screen, (0, 0) lower-left,
//     (1, 1) upper-right.
// With t = tan(fieldOfView / 2) and a = Aspect(), a camera-space point c maps to
//     viewport x = 0.5 + 0.5 * c.x / (c.z * t * a),  viewport y = 0.5 + 0.5 * c.y / (c.z * t),
//     screen = viewport * (PixelWidth(), PixelHeight()),  z = c.z.
// Degrees convert with kDeg2Rad. A point behind the camera (z < 0) comes out mirrored through the
// screen centre; callers test z. A point in the camera's plane (z = 0) has no screen point (the
// result is not finite).
//
// Matrices (column vectors, as the math library):
//   ViewMatrix: world -> camera space, the inverse of the camera's position and rotation.
//   ProjectionMatrix: camera space -> clip space, with f = 1 / t, n = near, r = far:
//       | f/a  0   0            0          |
//       | 0    f   0            0          |
//       | 0    0   (r+n)/(r-n)  -2rn/(r-n) |
//       | 0    0   1            0          |
//     so w = depth, and after the divide by w x and y run from -1 to 1 across the screen and z
//     from -1 at the near plane to 1 at the far one.
//
// Field of view is vertical, in degrees, within (0, 180); the clip distances satisfy
// 0 < nearClipPlane < farClipPlane. Other values are misuse and give non-finite results.

#include <string_view>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/render_world.h"

namespace engine {

class Engine;

// A half-line from origin along a unit direction.
struct ViewRay {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // Tag of the object whose camera is the main one.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  ~Camera() override;

  // The first enabled camera on an active object tagged kMainCameraTag, in creation order, or
  // nullptr (see RenderWorld). The tag is read at each call, so retagging takes effect at once.
  static Camera* Main(Engine& engine);

  // Width over height: the override when set, else PixelWidth() / PixelHeight().
  float Aspect() const;
  void SetAspect(float aspect);
  void ResetAspect();

  // The pixel size of the image: the override when set, else the engine's Screen.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetPixelSize(int width, int height);
  void ResetPixelSize();

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverses: x, y on the screen (or viewport) and z the depth in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  // From the near plane through the point, away from the camera.
  ViewRay ViewportPointToRay(Vector2 viewport) const;
  ViewRay ScreenPointToRay(Vector2 screen) const;

  // Listed in the render world while enabled on an active object.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 PixelSize() const;

  float aspectOverride_ = 0;  // 0: none
  int pixelWidthOverride_ = 0;
  int pixelHeightOverride_ = 0;
  RenderWorld::Membership membership_;
};

}  // namespace engine
