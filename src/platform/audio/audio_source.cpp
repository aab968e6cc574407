/*
 * Ties a component's life to one source number, which is held from Awake to OnDestroy and guards
 * the calls in between.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"

namespace engine {

void AudioSource::Awake() {
  source_ = engine().System<Audio>().TakeSource();
}

void AudioSource::OnDestroy() {
  if (source_ < 0) return;
  Audio& audio = engine().System<Audio>();
  // Stopped before the number goes back, or its next holder would start out with this sound still
  // playing.
  audio.Backend().Stop(source_);
  audio.ReturnSource(source_);
  source_ = -1;
}

void AudioSource::Play() {
  if (!clip || source_ < 0) return;
  Audio& audio = engine().System<Audio>();
  const AudioClipId id = audio.Load(*clip);
  if (id < 0) return;
  audio.Backend().Play(id, source_, volume);
}

void AudioSource::Stop() {
  if (source_ >= 0) engine().System<Audio>().Backend().Stop(source_);
}

bool AudioSource::IsPlaying() const {
  return source_ >= 0 && engine().System<Audio>().Backend().IsPlaying(source_);
}

}  // namespace engine
