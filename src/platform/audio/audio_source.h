#pragma once
// A component that plays one clip at a time on its own source of the engine's audio backend:
// playing a clip while another plays cuts the old one off. Components that should cut each other
// off share one AudioSource; those that should overlap each have their own.
//
// The source number is taken from the engine's Audio when the component wakes and handed back
// when it is destroyed (a later source may reuse it), so a template's many copies do not use up
// the mixer's channels. `clip` may be null: Play then plays nothing.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;  // 0 silent .. 1 full

  // Plays `clip` from its start, replacing what this source plays.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // The backend's source number; -1 before the component has woken.
  int Source() const { return source_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  int source_ = -1;
};

}  // namespace engine
