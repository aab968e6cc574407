/*
 * Carries a field of view from one screen shape to another through the tangent of its half angle.
 */
#include "camera/camera_auto_fov.h"

#include <cmath>

#include "platform/math/math.h"
#include "platform/render/camera.h"

float CameraAutoFOV::FitVerticalFov(float referenceFov, float aspect) const {
  const float halfVertical = referenceFov * engine::kDeg2Rad * 0.5f;
  // For 60 degrees at aspect 0.5, 0.577 * 0.5625 = 0.325, then 0.325 / 0.5 = 0.65, about 66
  // degrees.
  const float halfHorizontal = std::atan(std::tan(halfVertical) * referenceAspectRatio);
  return 2.0f * std::atan(std::tan(halfHorizontal) / aspect) * engine::kRad2Deg;
}

void CameraAutoFOV::Awake() {
  engine::Camera* camera = engine::Camera::Main(engine());
  if (!camera) return;
  camera->fieldOfView = VerticalFovFor(camera->Aspect());
}
