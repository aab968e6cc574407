/*
 * Loads a sound set's clips at start and plays one of them on request. The AudioSource comes from
 * this object or from whatever object a shared reference reports, and PlaySound looks up the
 * switch and the source again on each call.
 */
#include "services/audio_behaviour.h"

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace Velmora::Managers {

void AudioBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("sound", sound);
  check.Required("audioStatus", audioStatus);
  check.Required("audioSource", audioManager || gameObject().GetComponent<engine::AudioSource>());
}

void AudioBehaviour::Start() {
  if (sound) {
    engine::Audio& audio = engine().System<engine::Audio>();
    for (const engine::AudioClip& clip : sound->soundsElements)
      audio.Load(clip);
  }
  if (audioManager) {
    audioManager->AddListener(this, &AudioBehaviour::GetAudioManager);
    // Registering may already have delivered a source, which the lookup below would overwrite.
    return;
  }
  audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void AudioBehaviour::GetAudioManager(engine::Object* object) {
  // The value just reported: storing it changes nothing and tells no one.
  audioManager->SetValue(object);
  auto* manager = engine::ObjectAs<engine::GameObject>(object);
  // A null report, or an object without an AudioSource, clears the source, and PlaySound stays
  // silent until a later report supplies one.
  audioSource = manager ? manager->GetComponent<engine::AudioSource>() : nullptr;
}

void AudioBehaviour::PlaySound() {
  if (!audioStatus->Value()) return;
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  const engine::AudioClip* clip = sound->GetSound(engine().System<engine::Audio>().Variants());
  if (!clip) return;
  source->clip = clip;
  source->Play();
}

}  // namespace Velmora::Managers
