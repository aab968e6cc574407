/*
 * Formats the mixer's header version and its loaded library's version as dotted strings, with
 * "unknown" when the library gives no version pointer.
 */
#include "platform/audio/mixer_version.h"

#include <SDL_mixer.h>

namespace engine {
namespace {

std::string Dotted(const SDL_version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

MixerVersions MixerVersion() {
  SDL_version compiled;
  SDL_MIXER_VERSION(&compiled);
  const SDL_version* linked = Mix_Linked_Version();
  return {Dotted(compiled), linked ? Dotted(*linked) : "unknown"};
}

}  // namespace engine
