#pragma once
// Start, stop and clear a particle system from scene bindings: a landing's dust, a win's confetti.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

namespace Velmora::Effects {

class ParticlesController : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> particle;  // the one on this object when left unset

  void Play();
  void Stop();
  void Clear();

  void Start() override;
};

}  // namespace Velmora::Effects
