#pragma once
// An audio backend that plays nothing and writes down what it was asked,
// for tests that check which sound the game played where.
//
// Calls are recorded in order exactly as made (volumes unclamped, misuse
// included), so a test sees what the game asked for. Loads never fail: each
// new file gets the next id from 0, a file loaded again its first id. A
// source counts as playing from a Play of a clip it handed out until a Stop
// of that source; recorded clips have no length, so they never end by
// themselves.

#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, PauseAll, ResumeAll };

  static AudioEvent Played(AudioClipId clip, int source, float volume) {
    return {Kind::Play, clip, source, volume};
  }
  static AudioEvent Stopped(int source) { return {Kind::Stop, -1, source, 0}; }
  static AudioEvent PausedAll() { return {Kind::PauseAll, -1, -1, 0}; }
  static AudioEvent ResumedAll() { return {Kind::ResumeAll, -1, -1, 0}; }

  bool operator==(const AudioEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const AudioEvent& e);

  Kind kind = Kind::Play;
  AudioClipId clip = -1;  // Play only
  int source = -1;        // Play and Stop
  float volume = 0;       // Play only
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  Result<AudioClipId> LoadClip(const std::filesystem::path& file) override;
  void Play(AudioClipId clip, int source, float volume) override;
  void Stop(int source) override;
  void PauseAll() override;
  void ResumeAll() override;
  bool IsPlaying(int source) const override;

  const std::vector<AudioEvent>& Events() const { return events_; }
  // Only the plays, in order.
  std::vector<AudioEvent> Plays() const;
  // The file a clip was loaded from; empty for an id this backend did not give.
  std::filesystem::path ClipFile(AudioClipId clip) const;
  // Whether the last of PauseAll and ResumeAll was a pause.
  bool Paused() const { return paused_; }

 private:
  std::vector<std::filesystem::path> files_;  // indexed by clip id
  std::vector<AudioEvent> events_;
  std::map<int, AudioClipId> playing_;  // source -> clip
  bool paused_ = false;
};

}  // namespace engine
