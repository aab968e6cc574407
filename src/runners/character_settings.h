#pragma once
// A runner's movement settings, shared by reference: one asset may serve
// several runners, and a value written at run time is seen by all of them.

#include "platform/core/layer_mask.h"

namespace Velmora {

struct CharacterSettings {
  float speed = 5;                     // target ground speed, world units per second
  float lerpMovement = 0.3f;           // share of the velocity gap closed per physics step
  float lerpStop = 0.75f;              // kept with the asset; nothing reads it
  engine::LayerMask groundCheckLayer;  // layers whose colliders count as ground
};

}  // namespace Velmora
