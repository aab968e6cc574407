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

#include <map>
#include <set>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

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
  // Null goes back to the null twin. Clips loaded so far belong to the old backend and are
  // loaded again from the new one when next needed.
  void SetBackend(AudioBackend* backend) {
    attached_ = backend;
    clips_.clear();
  }

  // The clip's id on the current backend, loading its file the first time. A file that does not
  // load gives -1 from then on, with one warning naming the file and the reason.
  AudioClipId Load(const AudioClip& clip);

  // Picks among a sound's variants. Its own source, not the engine's: how often sounds play
  // (the sound switch, a rival near the camera) must not change what the seed makes of a race.
  Random& Variants() { return variants_; }

  // A source number no live AudioSource holds: the lowest one handed back, else a new one.
  int TakeSource();
  void ReturnSource(int source);

 private:
  NullAudioBackend null_;
  AudioBackend* attached_ = nullptr;
  std::map<std::string, AudioClipId> clips_;  // file -> id on the current backend, -1: failed
  std::set<int> returned_;
  int nextSource_ = 0;
  Random variants_{0};
};

}  // namespace engine
