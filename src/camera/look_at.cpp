#include "camera/look_at.h"

#include "camera/object_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace {

// LookRotation already gives no turn for a zero direction, which keeps a
// billboard at the camera's own position stable instead of leaving it with
// whatever rotation the previous frame's products built up.
engine::Quaternion Facing(const engine::Transform& self, engine::Vector3 point, engine::Vector3 up) {
  return engine::LookRotation(point - self.Position(), up);
}

}  // namespace

void LookAtCamera::Start() {
  _original = transform().Rotation();
}

void LookAtCamera::LateUpdate() {
  if (engine::SqrMagnitude(worldUp) == 0.0f) worldUp = engine::Vector3Up;
  const engine::Camera* camera = engine::Camera::Main(engine());
  if (!camera) return;
  engine::Quaternion rotation = Facing(transform(), camera->transform().Position(), worldUp);
  if (KeepOriginalRotation) rotation = rotation * _original;
  rotation = rotation * engine::EulerToQuaternion(additionalRotation);
  transform().SetRotation(rotation);
}

void LookAtTargetObject::LateUpdate() {
  if (!target.IsAssigned()) return;
  const engine::Transform* targetTransform = TransformOf(target.Value());
  if (!targetTransform) return;
  if (engine::SqrMagnitude(worldUp) == 0.0f) worldUp = engine::Vector3Up;
  const engine::Quaternion rotation = Facing(transform(), targetTransform->Position(), worldUp);
  transform().SetRotation(rotation * engine::EulerToQuaternion(postRotation));
}
