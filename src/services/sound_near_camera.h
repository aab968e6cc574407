#pragma once
// Lets a sound through only while its object is near the main camera: a rival's lock, launch and
// landing are heard when the rival is in the thick of the view, so ten runners launching along
// the track do not make a din. PlaySound fits the same channels and callback lists as the
// AudioBehaviour's it forwards to.
//
// Near means within maxDistance world units of the main camera (render/camera.h); with no main
// camera nothing is near.

#include "platform/core/component.h"
#include "services/audio_behaviour.h"

namespace Velmora::Managers {

class SoundNearCamera : public engine::Component {
 public:
  float maxDistance = 16;
  AudioBehaviour* sound = nullptr;

  void PlaySound();
  bool IsNearCamera() const;

  // sound.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

}  // namespace Velmora::Managers
