/*
 * A target that is already set is kept; otherwise the own object's system is taken, and without
 * either a play request does nothing.
 */
#include "kit/particle_system_helper.h"

#include "platform/core/game_object.h"

void ParticleSystemHelper::OnValidate() {
  if (!particleSystemTarget) particleSystemTarget = gameObject().GetComponent<engine::ParticleSystem>();
}

void ParticleSystemHelper::PlayIfNotPlaying() {
  engine::ParticleSystem* target = particleSystemTarget.Get();
  if (target && !target->IsPlaying()) target->Play();
}
