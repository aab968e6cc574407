#pragma once
// What plays the game's sounds: clips loaded from files, played on numbered
// sources (a mixer's channels), with the whole output paused while the app is.
//
// A source plays one clip at a time: playing a clip on a source that is still
// playing cuts the old one off, which is how several sound effects bound to
// one shared source replace each other. Sources are numbered from 0; the
// backend makes room for whichever numbers are used. The interface maps onto
// SDL2_mixer one to one (a clip is a Mix_Chunk from Mix_LoadWAV, a source a
// channel for Mix_PlayChannel, Mix_Volume, Mix_HaltChannel, Mix_Pause and
// Mix_Resume of every channel, Mix_Playing).
//
// Main thread only. Misuse is ignored rather than fatal, so a missing sound
// never stops the game: a negative source, or a clip id this backend did not
// hand out, plays nothing and stops nothing.

#include <filesystem>

#include "platform/core/result.h"

namespace engine {

// Names a loaded clip of one backend; ids of another backend mean nothing.
using AudioClipId = int;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads a sound file (WAV; OGG where the backend can decode it). The error
  // names the file and the reason. Loading a file twice may give the same id.
  virtual Result<AudioClipId> LoadClip(const std::filesystem::path& file) = 0;

  // Plays `clip` once on `source` at `volume` (0 silent .. 1 full; values
  // outside are clamped), replacing what the source was playing.
  virtual void Play(AudioClipId clip, int source, float volume) = 0;
  // Stops what `source` is playing; a silent source stays silent.
  virtual void Stop(int source) = 0;

  // Holds every source where it is, and lets them go on. Not counted: two
  // pauses and one resume leave the sources playing.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;

  // Whether `source` has a clip that has not ended or been stopped. A paused
  // source still counts: it goes on when resumed.
  virtual bool IsPlaying(int source) const = 0;
};

// Plays nothing: for headless runs and tests that do not listen. Every load
// succeeds with clip id 0, so game code needs no branch for it, and no source
// is ever playing.
class NullAudioBackend final : public AudioBackend {
 public:
  Result<AudioClipId> LoadClip(const std::filesystem::path&) override { return Result<AudioClipId>::Ok(0); }
  void Play(AudioClipId, int, float) override {}
  void Stop(int) override {}
  void PauseAll() override {}
  void ResumeAll() override {}
  bool IsPlaying(int) const override { return false; }
};

}  // namespace engine
