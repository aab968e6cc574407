#pragma once
// A named list of interchangeable sound clips: an asset kept by the game's assets. Each play
// picks one at random, so a sound heard again and again (a landing, a click) varies a little.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"

namespace Velmora::Managers {

class SoundSet {
 public:
  std::string tag;  // a free label; nothing reads it
  std::vector<engine::AudioClip> soundsElements;

  // A clip drawn uniformly from soundsElements with `random`; null when there are none.
  const engine::AudioClip* GetSound(engine::Random& random) const;
};

}  // namespace Velmora::Managers
