#pragma once
// Plays one sound effect on request, drawn at random from a SoundSet, while the sound switch is
// on. PlaySound fits any channel or callback list of the scene or a template.
//
// Where it plays: with `audioManager` set, through the AudioSource of the object that shared
// object reports (every behaviour bound to one manager shares its one source, so a new sound
// cuts off the one before); otherwise through the AudioSource on this component's own object.
// The manager object is taken whenever the shared object reports it, including at once on
// registration when it was published before this component started, so a late component still
// ends up with the manager's source. Until a source is known PlaySound plays nothing.
//
// The variant is drawn from the engine's Audio (Audio::Variants), never from the race's random
// source, so switching the sound off leaves a seeded race as it was. An empty SoundSet plays
// nothing. The set's clips are loaded at start, so the first play of
// each does not wait for its file.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"
#include "services/sound_set.h"

namespace Velmora::Managers {

class AudioBehaviour : public engine::Component {
 public:
  engine::SharedObject* audioManager = nullptr;  // optional: the shared audio manager object
  const SoundSet* sound = nullptr;
  engine::SharedBool* audioStatus = nullptr;  // the sound switch, true = on
  engine::Handle<engine::AudioSource> audioSource;

  void Start() override;
  void PlaySound();

  // sound, audioStatus, and an AudioSource on this object when there is no audioManager.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 protected:
  // The change listener of audioManager.
  void GetAudioManager(engine::Object* object);
};

}  // namespace Velmora::Managers
