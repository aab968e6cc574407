/*
 * Forwards requests to one particle system, resolved through its handle at each call. An unset
 * handle is filled in Start, so requests made before then do nothing.
 */
#include "kit/particles_controller.h"

#include "platform/core/game_object.h"

namespace Velmora::Effects {

void ParticlesController::Start() {
  if (!particle) particle = gameObject().GetComponent<engine::ParticleSystem>();
}

void ParticlesController::Play() {
  if (engine::ParticleSystem* p = particle.Get()) p->Play();
}

void ParticlesController::Stop() {
  if (engine::ParticleSystem* p = particle.Get()) p->Stop();
}

void ParticlesController::Clear() {
  if (engine::ParticleSystem* p = particle.Get()) p->Clear();
}

}  // namespace Velmora::Effects
