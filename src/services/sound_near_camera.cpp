/*
 * Gates a sound by its object's distance from the main camera, measured at each play request, so
 * moving away later does not cut off a sound already begun.
 */
#include "services/sound_near_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Velmora::Managers {

void SoundNearCamera::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("sound", sound);
}

bool SoundNearCamera::IsNearCamera() const {
  const engine::Camera* camera = engine::Camera::Main(engine());
  if (!camera) return false;
  // Exactly maxDistance still counts as near.
  return engine::Distance(camera->transform().Position(), transform().Position()) <= maxDistance;
}

void SoundNearCamera::PlaySound() {
  if (IsNearCamera()) sound->PlaySound();
}

}  // namespace Velmora::Managers
