/*
 * Maps points between world, viewport and screen, and builds the matching view and projection
 * matrices. Results are computed on each call from the transform, the public lens fields and the
 * aspect, with nothing cached. Screen conversions only scale by the pixel size around the viewport
 * ones.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace engine {

Camera::~Camera() {
  LeaveRenderWorld(*this, membership_);
}

void Camera::OnEnable() {
  JoinRenderWorld(*this, membership_);
}

void Camera::OnDisable() {
  LeaveRenderWorld(*this, membership_);
}

Camera* Camera::Main(Engine& engine) {
  return RenderWorld::Of(engine).MainCamera();
}

float Camera::Aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  const Vector2 size = PixelSize();
  return size.x / size.y;
}

// Zero, negative and NaN values fail the test and store 0, meaning no override.
void Camera::SetAspect(float aspect) {
  aspectOverride_ = aspect > 0 ? aspect : 0;
}

void Camera::ResetAspect() {
  aspectOverride_ = 0;
}

int Camera::PixelWidth() const {
  return pixelWidthOverride_ > 0 ? pixelWidthOverride_ : Screen::Of(engine()).Width();
}

int Camera::PixelHeight() const {
  return pixelHeightOverride_ > 0 ? pixelHeightOverride_ : Screen::Of(engine()).Height();
}

// At least 1, since a stored 0 would read as no override.
void Camera::SetPixelSize(int width, int height) {
  pixelWidthOverride_ = std::max(width, 1);
  pixelHeightOverride_ = std::max(height, 1);
}

void Camera::ResetPixelSize() {
  pixelWidthOverride_ = 0;
  pixelHeightOverride_ = 0;
}

Vector2 Camera::PixelSize() const {
  return {static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The conjugate of a unit quaternion is its inverse. The next line turns the position by this
  // rotation, so it must be filled in first.
  Matrix4 view = glm::mat4_cast(glm::conjugate(t.Rotation()));
  view[3] = Vector4(-engine::TransformDirection(view, t.Position()), 1.0f);
  return view;
}

Matrix4 Camera::ProjectionMatrix() const {
  const float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  const float n = nearClipPlane;
  const float r = farClipPlane;
  Matrix4 m(0.0f);  // m[column][row]
  m[0][0] = f / Aspect();
  m[1][1] = f;
  // With near 1 and far 3 the two depth terms are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3
  // gives 3 / 3 = 1.
  m[2][2] = (r + n) / (r - n);
  m[3][2] = -2.0f * r * n / (r - n);
  m[2][3] = 1.0f;
  return m;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  const Vector3 c = glm::conjugate(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // At 90 degrees and aspect 2, c = (10, 5, 10) gives x = 0.5 + 5 / 20 = 0.75 and y = 0.5 + 2.5 /
  // 10 = 0.75.
  return {0.5f + 0.5f * c.x / (c.z * tanHalf * Aspect()), 0.5f + 0.5f * c.y / (c.z * tanHalf), c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Vector2 size = PixelSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = transform();
  const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  const float depth = viewport.z;
  const Vector3 c((viewport.x * 2.0f - 1.0f) * depth * tanHalf * Aspect(),
                  (viewport.y * 2.0f - 1.0f) * depth * tanHalf, depth);
  return t.Position() + t.Rotation() * c;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 size = PixelSize();
  return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

ViewRay Camera::ViewportPointToRay(Vector2 viewport) const {
  // The near distance must be above 0, or the point falls on the camera and leaves no direction to
  // normalise.
  const Vector3 onNear = ViewportToWorldPoint({viewport, nearClipPlane});
  return {onNear, Normalized(onNear - transform().Position())};
}

ViewRay Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector2 size = PixelSize();
  return ViewportPointToRay(screen / size);
}

}  // namespace engine
