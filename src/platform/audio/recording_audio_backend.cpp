/*
 * Logs each play, stop, pause and resume as an event before any check, and separately keeps a
 * small model of which source holds which clip. LoadClip's file list gives that model its valid
 * ids, so a test can compare the raw requests with the resulting state.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>

namespace engine {

std::ostream& operator<<(std::ostream& os, const AudioEvent& e) {
  switch (e.kind) {
    case AudioEvent::Kind::Play:
      return os << "Play(clip " << e.clip << ", source " << e.source << ", volume " << e.volume << ")";
    case AudioEvent::Kind::Stop:
      return os << "Stop(source " << e.source << ")";
    case AudioEvent::Kind::PauseAll:
      return os << "PauseAll";
    case AudioEvent::Kind::ResumeAll:
      return os << "ResumeAll";
  }
  return os;
}

Result<AudioClipId> RecordingAudioBackend::LoadClip(const std::filesystem::path& file) {
  const auto known = std::find(files_.begin(), files_.end(), file);
  // The position in the list is the id, so entries must never be removed or reordered.
  if (known != files_.end()) return Result<AudioClipId>::Ok(static_cast<AudioClipId>(known - files_.begin()));
  files_.push_back(file);
  return Result<AudioClipId>::Ok(static_cast<AudioClipId>(files_.size() - 1));
}

void RecordingAudioBackend::Play(AudioClipId clip, int source, float volume) {
  events_.push_back(AudioEvent::Played(clip, source, volume));
  if (source < 0) return;
  // An unknown clip leaves the source's earlier clip marked as playing, since a misused call must
  // not stop anything.
  if (clip >= 0 && static_cast<size_t>(clip) < files_.size()) {
    playing_[source] = clip;
  }
}

void RecordingAudioBackend::Stop(int source) {
  events_.push_back(AudioEvent::Stopped(source));
  playing_.erase(source);
}

void RecordingAudioBackend::PauseAll() {
  events_.push_back(AudioEvent::PausedAll());
  paused_ = true;
}

void RecordingAudioBackend::ResumeAll() {
  events_.push_back(AudioEvent::ResumedAll());
  paused_ = false;
}

bool RecordingAudioBackend::IsPlaying(int source) const {
  // The paused flag is not consulted: a paused source still counts as playing.
  return playing_.contains(source);
}

std::vector<AudioEvent> RecordingAudioBackend::Plays() const {
  std::vector<AudioEvent> plays;
  std::copy_if(events_.begin(), events_.end(), std::back_inserter(plays),
               [](const AudioEvent& e) { return e.kind == AudioEvent::Kind::Play; });
  return plays;
}

std::filesystem::path RecordingAudioBackend::ClipFile(AudioClipId clip) const {
  // Checked for negatives first, because the cast would turn -1 into a huge index.
  if (clip < 0 || static_cast<size_t>(clip) >= files_.size()) return {};
  return files_[static_cast<size_t>(clip)];
}

}  // namespace engine
