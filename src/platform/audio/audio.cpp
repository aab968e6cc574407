/*
 * Remembers each clip's id by file path, failures included, and hands out source numbers, using
 * returned ones before new ones.
 */
#include "platform/audio/audio.h"

#include "platform/core/log.h"

namespace engine {

AudioClipId Audio::Load(const AudioClip& clip) {
  const std::string key = clip.file.string();
  if (const auto known = clips_.find(key); known != clips_.end()) return known->second;
  Result<AudioClipId> loaded = Backend().LoadClip(clip.file);
  if (!loaded) Log::Warning("sound '" + clip.name + "' not loaded: " + loaded.error());
  const AudioClipId id = loaded ? *loaded : -1;
  clips_.emplace(key, id);
  return id;
}

int Audio::TakeSource() {
  if (!returned_.empty()) {
    // The set is ordered: with 0 to 4 taken and 3 then 1 returned, the next calls give 1, 3, 5.
    const int source = *returned_.begin();
    returned_.erase(returned_.begin());
    return source;
  }
  return nextSource_++;
}

void Audio::ReturnSource(int source) {
  if (source >= 0 && source < nextSource_) returned_.insert(source);
}

}  // namespace engine
