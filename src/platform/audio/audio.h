#pragma once
// Where a component reaches the engine's audio backend:
//
//   engine::AudioBackend& audio = engine::Audio::Of(engine());
//
// Every engine starts on its own NullAudioBackend; a host (or a test) points it
// at a real or recording backend with SetBackend. The pointer is not owned: the
// backend must outlive the engine's use of it, or be detached with
// SetBackend(nullptr) first (the hosts attach their backend set for the run and
// detach it afterwards, see platform/app/backend_set.h). Clips are ids of one
// backend, so a backend should be attached before components load their clips.

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace engine {

class Audio final : public EngineSystem {
 public:
  explicit Audio(Engine&) {}
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static AudioBackend& Of(Engine& engine) { return engine.System<Audio>().Backend(); }

  AudioBackend& Backend() { return attached_ ? *attached_ : null_; }
  // The backend attached, or null while the engine uses its null twin.
  AudioBackend* Attached() const { return attached_; }
  // Null goes back to the null twin.
  void SetBackend(AudioBackend* backend) { attached_ = backend; }

 private:
  NullAudioBackend null_;
  AudioBackend* attached_ = nullptr;
};

}  // namespace engine
