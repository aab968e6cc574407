#include "camera/camera_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/tween/tween.h"

namespace {

struct Framing {
  float angle;
  float fov;
  float zoom;
  float duration;
};

Framing FramingOf(const CameraManager& m, CameraMode mode) {
  switch (mode) {
    case CameraMode::Start:
      return {m.StartAngle, m.StartFov, m.StartZoom, m.StartDuration};
    case CameraMode::Spring:
      return {m.SpringAngle, m.SpringFov, m.SpringZoom, m.SpringDuration};
    case CameraMode::Ending:
      return {m.EndingAngle, m.EndingFov, m.EndingZoom, m.EndDuration};
    case CameraMode::Run:
      break;
  }
  // Run, and any number outside the enumeration that a scene may hold.
  return {m.RunAngle, m.RunFov, m.RunZoom, m.Duration};
}

}  // namespace

void CameraManager::SetMode(CameraMode mode) {
  if (mode == _mode) return;
  _mode = mode;
  const Framing framing = FramingOf(*this, mode);
  engine::Transform& rig = transform();
  const float z = rig.Position().z;

  const CameraAutoFOV* fit = autoFov.Get();
  cam->fieldOfView = fit ? fit->FitVerticalFov(framing.fov, cam->Aspect()) : framing.fov;

  engine::Tweens& tweens = engine::Tweens::Of(engine());
  engine::Transform& camTransform = cam->transform();
  tweens.KillTweensOf(rig, false);
  tweens.KillTweensOf(camTransform, false);

  tweens.RotateLocal(rig, engine::Vector3(framing.angle, 0, 0), framing.duration);
  tweens.MoveLocalZ(camTransform, framing.zoom, framing.duration);
  // Writes the z taken at the change on every update, whatever moved the rig in between (the follow
  // step runs before the tweens each frame), so a blend is never framed from a drifting pivot. Its
  // target is the rig, so the next change kills it with the others.
  tweens
      .FromTo(
          z, z,
          [&rig](float value) {
            engine::Vector3 position = rig.Position();
            position.z = value;
            rig.SetPosition(position);
          },
          framing.duration)
      .SetTarget(rig.gameObject());
  if (mode == CameraMode::Ending) tweens.MoveX(rig, 0, framing.duration);
}

void CameraManager::SetStartMode() {
  SetMode(CameraMode::Start);
}

void CameraManager::SetRunMode() {
  SetMode(CameraMode::Run);
}

void CameraManager::SetSpringMode() {
  SetMode(CameraMode::Spring);
}

void CameraManager::SetEndingMode() {
  SetMode(CameraMode::Ending);
}

void CameraManager::ToggleMode() {
  SetMode(_mode == CameraMode::Ending ? CameraMode::Run : CameraMode::Ending);
}

void CameraManager::OnValidate() {
  // On this object or below it: a camera object switched off in the scene still counts.
  if (!cam) cam = gameObject().GetComponentInChildren<engine::Camera>(true);
}

void CameraManager::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("cam", cam);
}
