/*
 * Picks a random clip from a list and lends it out by pointer.
 */
#include "services/sound_set.h"

namespace Velmora::Managers {

const engine::AudioClip* SoundSet::GetSound(engine::Random& random) const {
  if (soundsElements.empty()) return nullptr;
  // The pointer refers into soundsElements, so changing that vector can leave it dangling.
  return &soundsElements[static_cast<size_t>(random.Range(0, static_cast<int>(soundsElements.size())))];
}

}  // namespace Velmora::Managers
