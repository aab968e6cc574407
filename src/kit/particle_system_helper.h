#pragma once
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

// Plays its particle system unless it is already playing, so a repeated trigger does not restart
// an effect midway.
class ParticleSystemHelper : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> particleSystemTarget;  // the one on this object when left unset

  void PlayIfNotPlaying();

  // Both fill an unset target: OnValidate for templates, Awake for objects made in code.
  void OnValidate() override;
  void Awake() override { OnValidate(); }
};
