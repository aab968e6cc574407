#include "camera/camera_follow.h"

#include "camera/object_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// The transform a reference points at, or nullptr when it is unassigned or holds nothing.
const engine::Transform* TargetTransform(const engine::ObjectRef& ref) {
  if (!ref.IsAssigned()) return nullptr;
  return TransformOf(ref.Value());
}

}  // namespace

void CameraFollow::Awake() {
  startingPos = transform().Position();
}

void CameraFollow::FixedUpdate() {
  const engine::Transform* target = TargetTransform(targetObject);
  const engine::Transform* stop = TargetTransform(zStopTarget);
  if (!target || !stop) return;

  const engine::Vector3 t = target->Position();
  const engine::Vector3 p = transform().Position();
  camTargetPos = p;
  // The rig's own z, not its desired z, is tested: once the rig has reached the line it stays there
  // even if the target falls back behind it.
  if (p.z < stop->Position().z + zStopOffset) camTargetPos.z = t.z - zFollowDistance;
  camTargetPos.x = t.x;
  if (freeYAxis) camTargetPos.y = t.y;

  // In a fixed update deltaTime is the fixed step.
  const float k = engine::Clamp(time().deltaTime * followSpeed, 0, 1);
  transform().SetPosition(p + (camTargetPos - p) * k);
}

void CameraFollow::ResetToStartingPosition() {
  StartRoutine(ResetRoutine());
}

engine::Routine CameraFollow::ResetRoutine() {
  transform().SetPosition(startingPos);
  co_await engine::NextFrame();
  transform().SetPosition(startingPos);
}
